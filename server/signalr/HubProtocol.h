#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "online/models/Json.h"

namespace cr::hub::signalr {

// The SignalR JSON hub protocol: records are JSON texts, each ended by 0x1E.
constexpr char kRecordSeparator = '\x1e';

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
    int type = 0;
    std::optional<std::string> invocationId;
    std::string target;
    Json arguments = Json::array();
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

// Reads the first record; an error text when it is not a handshake request.
std::optional<HandshakeRequest> ParseHandshake(const std::string& record, std::string& error);
// Reads one message; an error text when it is not well-formed. Unknown types are returned
// with their number, for the caller to ignore.
std::optional<Message> ParseMessage(const std::string& record, std::string& error);

// Each of these ends with the separator.
std::string HandshakeResponse(const std::optional<std::string>& error);
std::string Invocation(const std::string& target, const Json& arguments);
std::string Completion(const std::string& invocationId, const std::optional<std::string>& error);
std::string Ping();
std::string Close(const std::optional<std::string>& error);

}  // namespace cr::hub::signalr
