// What the game does with a hub's bytes: the handshake reply, then every record read as the
// game's hub session reads it and handed to handlers of the game's methods, each binding its
// arguments to the game's records (User, Chat, Pin, Stripe, numbers and texts).
#include <cstdint>
#include <memory>
#include <string>

#include "online/models/Chat.h"
#include "online/models/Pin.h"
#include "online/models/Stripe.h"
#include "online/models/User.h"
#include "platform/MainThreadQueue.h"
#include "platform/hub/HubConnection.h"
#include "signalr/HubProtocol.h"

namespace {

using namespace cr;

// The link under the connection: it keeps the events, so the input can play the hub.
struct InputLink : HubLink {
    explicit InputLink(Events& e) : events(e) {}
    void Start() override { events.connected(); }
    void Invoke(std::string, nlohmann::ordered_json) override {}
    void Stop() override { events.closed(""); }
    Events& events;
};

void AddGameHandlers(HubConnection& hub) {
    for (const char* method : {"ErrorRegistration", "ErrorAuthorization", "LevelUp",
                               "ErrorEmailConfirmatione", "ErrorResendingTheEmail"})
        hub.On<int>(method, [](int) {});
    for (const char* method :
         {"SuccessfulRegistration", "SuccessfulAuthorization", "SuccessfulEmailConfirmatione"})
        hub.On<User>(method, [](User) {});
    for (const char* method : {"UserChatBan", "ErrorSendMessage", "Disconnect"})
        hub.On<std::string>(method, [](std::string) {});
    hub.On<Chat>("GetMessage", [](Chat) {});
    hub.On<User, int>("UpdateInfo", [](User, int) {});
    hub.On<Pin>("OpenPin", [](Pin) {});
    hub.On<Stripe>("OpenStripes", [](Stripe) {});
    hub.On<>("SuccessfulResendingTheEmail", [] {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MainThreadQueue queue;
    HubLink::Events events;
    HubOptions options;
    options.url = "http://127.0.0.1:9/hub";
    options.log = [](std::string_view) {};
    HubConnection hub(queue, options, [&events](const HubOptions&, HubLink::Events given) {
        events = std::move(given);
        return std::make_unique<InputLink>(events);
    });
    AddGameHandlers(hub);
    hub.StartConnect();

    signalr::RecordReader records;
    records.Append(std::string_view(reinterpret_cast<const char*>(data), size));
    bool first = true;
    while (auto record = records.Next()) {
        if (first) {
            first = false;
            if (signalr::HandshakeResponseError(*record).empty()) continue;
        }
        std::string error;
        auto message = signalr::ParseMessage(*record, error);
        if (message && message->type == static_cast<int>(signalr::MessageType::Invocation))
            events.invocation(std::move(message->target), std::move(message->arguments));
        queue.Drain();
    }
    hub.StartClose();
    queue.Drain();
    return 0;
}
