// Connector: the hub connection. The connection itself comes with the hub client; until then the
// game is always offline and reports are dropped, which is what an unreachable hub looks like.
#include "items/Coins.h"
#include "online/Connector.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace cr {

class HubConnection {};

Connector::Connector() = default;
Connector::~Connector() = default;

bool Connector::Connection() const { return false; }

void Connector::SendToHub(const std::string&, Json) {}

void Connector::Start() {
    if (auto* camera = scene().Find("/Camera")) coins = camera->GetComponent<Coins>();
}

void Connector::Update() { TimeInGameStep(static_cast<float>(services().time.deltaTime())); }

}  // namespace cr
