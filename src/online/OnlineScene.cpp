#include "online/OnlineScene.h"

#include "online/Connector.h"
#include "platform/Scene.h"

namespace cr {

Connector& BuildOnlineObjects(Scene& scene, const std::string& hubUrl) {
    auto& connector = scene.root().AddChild("Connecter").AddComponent<Connector>();
    connector.serverUrl = hubUrl;
    return connector;
}

}  // namespace cr
