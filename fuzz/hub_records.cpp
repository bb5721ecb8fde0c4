// Records from a stranger's connection through to the hub methods, as a connection reads them:
// split at the record separator, the first read as the handshake, then each parsed and, when it
// is an invocation of a known method with the right count of arguments, invoked. Whatever the
// bytes, nothing may crash, and every reply must encode.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzHub.h"
#include "signalr/HubProtocol.h"

namespace {

using namespace cr::hub;

class FuzzClient : public HubClient {
public:
    void Send(const std::string& target, cr::Json arguments) override {
        sent += cr::signalr::Invocation(target, arguments).size();
    }
    void SendRecord(SharedRecord record) override { sent += record->size(); }
    void Close(const std::string&) override { closed = true; }
    const std::string& ConnectionId() const override { return id_; }
    const std::string& RemoteAddress() const override { return address_; }

    std::size_t sent = 0;
    bool closed = false;

private:
    std::string id_ = "fuzz-connection";
    std::string address_ = "192.0.2.7";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& parts = fuzz::FuzzHub::Get();
    auto client = std::make_shared<FuzzClient>();
    parts.online.Add(client);
    cr::signalr::RecordReader reader;
    reader.Append(std::string_view(reinterpret_cast<const char*>(data), size));
    bool handshaken = false;
    while (auto record = reader.Next()) {
        if (client->closed) break;
        std::string error;
        if (!handshaken) {
            handshaken = true;
            if (cr::signalr::ParseHandshake(*record, error)) continue;
        }
        auto message = cr::signalr::ParseMessage(*record, error);
        if (!message) continue;
        if (message->type != static_cast<int>(cr::signalr::MessageType::Invocation)) continue;
        const Hub::Method* method = parts.hub.Find(message->target);
        if (!method || message->arguments.size() != method->arguments) continue;
        parts.hub.Invoke(*method, *client, message->arguments);
    }
    // A connection waits for the answers of its calls, so the client outlives every one of them;
    // so does this input's, and nothing is left running when the process exits.
    parts.hub.Settle();
    parts.online.Remove(client.get());
    return 0;
}
