/*
 * Cuts incoming text into records, checks each one into a struct, and builds the outgoing records.
 * RecordReader finds the separators; the first record is for ParseHandshake and later ones for
 * ParseMessage. Both parsers return nothing on bad input and put the reason in error, which they
 * leave untouched on success. The builders all finish in Record, which adds the separator.
 */
#include "signalr/HubProtocol.h"

namespace cr::hub::signalr {
namespace {

std::string Record(const Json& json) {
    return CompactText(json) + kRecordSeparator;
}

}  // namespace

// Handed-out records are skipped by moving start_, not erased one by one. With "ab", a separator
// and "cd" buffered, the first call returns "ab" and sets start_ to 3; the second finds no
// separator, trims the buffer to "cd" and returns nothing. Two separators in a row give an empty
// record, which is not the same as none.
std::optional<std::string> RecordReader::Next() {
    auto end = pending_.find(kRecordSeparator, start_);
    if (end == std::string::npos) {
        // Keep only what still waits, so the buffer does not creep.
        pending_.erase(0, start_);
        start_ = 0;
        return std::nullopt;
    }
    std::string record = pending_.substr(start_, end - start_);
    start_ = end + 1;
    return record;
}

std::optional<HandshakeRequest> ParseHandshake(const std::string& record, std::string& error) {
    Json json = ParseText(record);
    // The order of the tests matters: [] on a missing key would insert a null, so contains is
    // asked first.
    if (!json.is_object() || !json.contains("protocol") || !json["protocol"].is_string() ||
        !json.contains("version")) {
        error = "Handshake request is invalid.";
        return std::nullopt;
    }
    HandshakeRequest request;
    request.protocol = json["protocol"].get<std::string>();
    if (!ReadValue(json["version"], request.version)) {
        error = "Handshake request is invalid.";
        return std::nullopt;
    }
    return request;
}

std::optional<Message> ParseMessage(const std::string& record, std::string& error) {
    Json json = ParseText(record);
    if (!json.is_object()) {
        error = "message is not a JSON object";
        return std::nullopt;
    }
    Message message;
    if (!json.contains("type") || !ReadValue(json["type"], message.type)) {
        error = "message has no integer type";
        return std::nullopt;
    }
    if (json.contains("invocationId")) {
        const Json& id = json["invocationId"];
        // The limit counts bytes, not characters: 128 pass, 129 fail.
        if (!id.is_string() || id.get_ref<const std::string&>().size() > 128) {
            error = "invocationId is not a short string";
            return std::nullopt;
        }
        message.invocationId = id.get<std::string>();
    }
    // Only these two types must carry a target and arguments. A ping, or an unknown type such as
    // 99, is returned with an empty target and an empty array.
    bool invocation = message.type == static_cast<int>(MessageType::Invocation) ||
                      message.type == static_cast<int>(MessageType::StreamInvocation);
    if (invocation) {
        if (!json.contains("target") || !json["target"].is_string()) {
            error = "invocation has no target";
            return std::nullopt;
        }
        message.target = json["target"].get<std::string>();
        if (!json.contains("arguments") || !json["arguments"].is_array()) {
            error = "invocation has no argument array";
            return std::nullopt;
        }
        message.arguments = std::move(json["arguments"]);
    }
    return message;
}

std::string HandshakeResponse(const std::optional<std::string>& error) {
    // Starts as an object because a default Json would be written as null; without an error the
    // client must get {}, which means the handshake was accepted.
    Json json = Json::object();
    if (error) json["error"] = *error;
    return Record(json);
}

std::string Invocation(const std::string& target, const Json& arguments) {
    return Record(Json{{"type", 1}, {"target", target}, {"arguments", arguments}});
}

std::string Completion(const std::string& invocationId, const std::optional<std::string>& error) {
    Json json{{"type", 3}, {"invocationId", invocationId}};
    if (error) json["error"] = *error;
    return Record(json);
}

std::string Ping() {
    return Record(Json{{"type", 6}});
}

std::string Close(const std::optional<std::string>& error) {
    Json json{{"type", 7}};
    if (error) json["error"] = *error;
    json["allowReconnect"] = false;
    return Record(json);
}

}  // namespace cr::hub::signalr
