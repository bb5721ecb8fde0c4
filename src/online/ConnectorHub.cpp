// Connector: the hub connection, its handlers and the forced disconnect.
#include "items/Coins.h"
#include "online/Connector.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/http/Url.h"
#include "platform/hub/HubConnection.h"
#include "platform/widgets/Text.h"

namespace cr {

// Both are defined here because the header only forward-declares HubConnection, and the unique_ptr
// needs the full type to destroy it.
Connector::Connector() = default;
Connector::~Connector() = default;

bool Connector::Connection() const {
    // A connection still being set up or already closing does not count.
    return hubConnection && hubConnection->State() == ConnectionState::Connected;
}

Routine Connector::Connect() {
    co_await Wait(0.01);
    // Anything but a closed connection is left alone, so a second request does not throw away one
    // that is still coming up.
    if (hubConnection && hubConnection->State() != ConnectionState::Closed) co_return;

    std::string error;
    if (!Url::Parse(serverUrl, &error)) {
        // Nothing to connect to; the waiting request reports the hub as unreachable.
        services().log.Error("hub address \"" + serverUrl + "\" is unusable: " + error);
        co_return;
    }
    HubOptions options;  // the client's defaults: 15 s pings, 30 s timeout, 60 s to connect
    options.url = serverUrl;
    options.log = [&log = services().log](std::string_view line) { log.Warning(line); };
    // Replaces the closed connection, if there was one, and its handlers go with it. That is why
    // the callbacks are registered again each time, and before StartConnect, so that no early
    // event is missed.
    hubConnection = std::make_unique<HubConnection>(services().mainThread, options, hubLinks);
    hubConnection->OnConnected = [this](HubConnection&) { HubConnection_OnConnected(); };
    RegisterHandlers();
    hubConnection->StartConnect();
}

// The names are the hub's own and must match it letter for letter, odd spellings included. The
// template types are the arguments each message carries. The handlers hold this object, which also
// owns the connection.
void Connector::RegisterHandlers() {
    HubConnection& hub = *hubConnection;
    hub.On<int>("ErrorRegistration", [this](int index) { ErrorRegistration(index); });
    hub.On<User>("SuccessfulRegistration", [this](User user) { SuccessfulRegistration(user); });
    hub.On<int>("ErrorAuthorization", [this](int index) { ErrorAuthorization(index); });
    hub.On<User>("SuccessfulAuthorization", [this](User user) { SuccessfulAuthorization(user); });
    hub.On<Chat>("GetMessage", [this](Chat chat) { GetMessage(chat); });
    hub.On<User, int>("UpdateInfo", [this](User user, int online) { UpdateInfo(user, online); });
    hub.On<std::string>("UserChatBan", [this](std::string text) { UserChatBan(text); });
    hub.On<std::string>("ErrorSendMessage", [this](std::string text) { ErrorSendMessage(text); });
    hub.On<int>("LevelUp", [this](int reward) { LevelUp(reward); });
    // Goes through the replaceable ActionDisconnect, not straight to Disconnect. Start fills it
    // in; calling it empty would throw.
    hub.On<std::string>("Disconnect", [this](std::string news) { ActionDisconnect(news); });
    hub.On<Pin>("OpenPin", [this](Pin pin) { OpenPin(pin); });
    hub.On<Stripe>("OpenStripes", [this](Stripe stripe) { OpenStripes(stripe); });
    hub.On<User>("SuccessfulEmailConfirmatione",
                 [this](User user) { SuccessfulEmailConfirmatione(user); });
    hub.On<int>("ErrorEmailConfirmatione", [this](int index) { ErrorEmailConfirmatione(index); });
    hub.On<int>("ErrorResendingTheEmail", [this](int index) { ErrorResendingTheEmail(index); });
    hub.On<>("SuccessfulResendingTheEmail", [this] { SuccessfulResendingTheEmail(); });
}

void Connector::HubConnection_OnConnected() {
    // Tells the hub the game's version each time a connection comes up.
    SendToHub("OnConnected", version);
}

void Connector::Disconnect(const std::string& news) {
    if (panelUpdate) panelUpdate->SetActive(true);
    if (textUpdate) textUpdate->SetText(news);
    // The object is kept, so a later Connect can replace it once it reports itself closed.
    if (hubConnection) hubConnection->StartClose();
}

void Connector::OpenGooglePlay() {
    services().application.OpenURL("market://details?id=" + storeAppId);
}

void Connector::SendToHub(const std::string& method, Json argument) {
    // There is no connection object before the first Connect; the message is then dropped.
    if (hubConnection) hubConnection->Send(method, argument);
}

void Connector::Start() {
    // Without an object at this path, coins stays as it was.
    if (auto* camera = scene().Find("/Camera")) coins = camera->GetComponent<Coins>();
    ActionDisconnect = [this](const std::string& news) { Disconnect(news); };
    LoadRememberedLogin();
}

void Connector::Update() {
    const auto dt = static_cast<float>(services().time.deltaTime());
    TimeInGameStep(dt);
    ResendCoolDownStep(dt);
}

}  // namespace cr
