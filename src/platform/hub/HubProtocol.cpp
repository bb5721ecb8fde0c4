/*
 * Builds the outgoing JSON records of the hub protocol and reads the incoming ones. The builders
 * share Record, which serializes a message and appends the separator; the readers share
 * ParseObject and expect one record with its separator already removed. The first reply is read
 * with HandshakeError, since it carries no message type, and later records with Parse. Bad input
 * comes back as error text instead of an exception.
 */
#include "platform/hub/HubProtocol.h"

namespace cr::hub_protocol {
namespace {

using Json = nlohmann::ordered_json;

std::string Record(const Json& message) {
    // Text typed by the player may hold broken UTF-8; it must not throw on the way out.
    return message.dump(-1, ' ', false, Json::error_handler_t::replace) + kRecordSeparator;
}

// With exceptions turned off, bad JSON yields a discarded value that must be tested. The error
// text is written only on failure, so callers pass in an empty one.
Json ParseObject(std::string_view record, std::string& error) {
    Json message = Json::parse(record, nullptr, false);
    if (message.is_discarded()) {
        error = "not valid JSON";
    } else if (!message.is_object()) {
        error = "not a JSON object";
    }
    return message;
}

// A close message may fill the error too, so a text there does not by itself mean a malformed
// record.
Message Malformed(std::string why) {
    Message message;
    message.error = std::move(why);
    return message;
}

}  // namespace

std::string HandshakeRequest() {
    return Record(Json{{"protocol", "json"}, {"version", 1}});
}

std::string Invocation(std::string_view target, const nlohmann::ordered_json& arguments) {
    return Record(Json{{"type", 1}, {"target", target}, {"arguments", arguments}});
}

std::string Ping() {
    // The nested pair makes this an object, {"type":6}, not an array.
    return Record(Json{{"type", 6}});
}

std::string Close() {
    return Record(Json{{"type", 7}});
}

std::string CompletionError(std::string_view invocation_id, std::string_view error) {
    return Record(Json{{"type", 3}, {"invocationId", invocation_id}, {"error", error}});
}

std::string HandshakeError(std::string_view record) {
    std::string error;
    Json response = ParseObject(record, error);
    if (!error.empty()) return "Error parsing handshake response: " + error;
    auto found = response.find("error");
    // "{}" and a null error both mean success, reported as empty text. An error that is not a
    // string is shown as its JSON, so {"error":5} still ends in "5".
    if (found == response.end() || found->is_null()) return "";
    return "Server returned handshake error: " +
           (found->is_string() ? found->get<std::string>() : found->dump());
}

Message Parse(std::string_view record) {
    std::string error;
    Json json = ParseObject(record, error);
    if (!error.empty()) return Malformed(error);
    auto type = json.find("type");
    // A type of "1" or 1.0 is refused here as well, since the switch needs a whole number.
    if (type == json.end() || !type->is_number_integer()) return Malformed("no message type");

    Message message;
    switch (type->get<std::int64_t>()) {
        case 1: {
            auto target = json.find("target");
            auto arguments = json.find("arguments");
            if (target == json.end() || !target->is_string())
                return Malformed("invocation without target");
            if (arguments == json.end() || !arguments->is_array())
                return Malformed("invocation without an arguments array");
            message.kind = Message::Kind::Invocation;
            message.target = target->get<std::string>();
            // Moved out of the local document to spare a copy of a possibly large array; nothing
            // reads it from there afterwards.
            message.arguments = std::move(*arguments);
            auto id = json.find("invocationId");
            // The id is optional, and one that is not a string is passed over without failing the
            // invocation.
            if (id != json.end() && id->is_string()) message.invocation_id = id->get<std::string>();
            return message;
        }
        case 6:
            message.kind = Message::Kind::Ping;
            return message;
        case 7: {
            message.kind = Message::Kind::Close;
            auto close_error = json.find("error");
            if (close_error != json.end() && close_error->is_string())
                message.error = close_error->get<std::string>();
            return message;
        }
        default:
            // Other types, such as the completions of type 3, are valid but unused, so they are
            // told apart from malformed records.
            message.kind = Message::Kind::Ignored;
            return message;
    }
}

}  // namespace cr::hub_protocol
