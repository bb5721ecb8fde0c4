#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// The SignalR JSON hub protocol, for the game's hub client and for the hub itself: every record
// is one JSON text followed by the record separator 0x1E.
namespace cr::signalr {

using Json = nlohmann::ordered_json;

inline constexpr char kRecordSeparator = '\x1e';
// Longer invocation ids are refused: nobody needs them and they would be echoed back.
inline constexpr std::size_t kMaxInvocationId = 128;

enum class MessageType : int {
    Invocation = 1,
    StreamItem = 2,
    Completion = 3,
    StreamInvocation = 4,
    CancelInvocation = 5,
    Ping = 6,
    Close = 7,
};

struct Message {
    int type = 0;  // a MessageType, or an unknown number for the caller to ignore
    std::optional<std::string> invocationId;
    std::string target;                // Invocation, StreamInvocation
    Json arguments = Json::array();    // Invocation, StreamInvocation: always an array
    std::optional<std::string> error;  // Close, Completion: the peer's error
};

struct HandshakeRequest {
    std::string protocol;
    int version = 0;
};

// Collects the text of incoming frames and hands out complete records; a record may span
// frames and a frame may hold several records.
class RecordReader {
public:
    void Append(std::string_view data) { pending_.append(data); }
    // The next complete record without its separator, if one is complete.
    std::optional<std::string> Next();
    // Bytes waiting for their separator.
    std::size_t Pending() const { return pending_.size() - start_; }

private:
    std::string pending_;
    std::size_t start_ = 0;
};

// Reads one record (without separator); an error text when it is not well-formed.
std::optional<Message> ParseMessage(std::string_view record, std::string& error);

// The client's side of the handshake: the request it sends, and the server's response read
// back as the server's error or a parse error, empty when the handshake succeeded.
std::string HandshakeRequestRecord();
std::string HandshakeResponseError(std::string_view record);

// The server's side: the request read back (an error text when it is not one), and the
// response, with the error that refuses it.
std::optional<HandshakeRequest> ParseHandshake(std::string_view record, std::string& error);
std::string HandshakeResponse(const std::optional<std::string>& error);

// Each of these ends with the separator. Text that is not valid UTF-8 (typed by a player) is
// replaced, never thrown on.
std::string Invocation(std::string_view target, const Json& arguments);
// The same record written in place around arguments that are text already: Open appends it up
// to the argument array's opening bracket, the caller the arguments with their commas, and
// Close the rest.
void OpenInvocation(std::string& out, std::string_view target);
void CloseInvocation(std::string& out);
std::string Completion(std::string_view invocationId, const std::optional<std::string>& error);
std::string Ping();
// The server also tells the client not to reconnect; the client's own close says nothing more.
std::string Close(const std::optional<std::string>& error = std::nullopt,
                  std::optional<bool> allowReconnect = std::nullopt);

}  // namespace cr::signalr
