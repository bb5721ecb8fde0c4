/*
 * Turns hub messages into records and back: one group of functions writes JSON text ended by the
 * separator, the other reads a record the transport has already cut free. Incoming bytes gather in
 * RecordReader, whose Next hands out records for ParseHandshake first and ParseMessage afterwards.
 * Both of those go through ParseObject, which answers null for anything it refuses, so a single
 * object check covers bad syntax, wrong shape and excess depth. Failures come back as an empty
 * optional plus an error text rather than as exceptions.
 */
#include "signalr/HubProtocol.h"

#include <cstdint>
#include <limits>

namespace cr::signalr {
namespace {

std::string Record(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace) + kRecordSeparator;
}

// Deeper than any record of ours. A deeper one is refused as malformed: the parser itself keeps
// its own stack, but copying or writing such a value recurses once a level, and a record of the
// size limit could nest deep enough to overrun a network thread's stack.
constexpr int kMaxDepth = 64;

// Gives a null value for malformed text, for a non-object and for excess nesting alike. Callers
// therefore test is_object() and need no other failure path.
Json ParseObject(std::string_view record) {
    bool tooDeep = false;
    Json json = Json::parse(
        record,
        [&tooDeep](int depth, Json::parse_event_t, Json&) {
            // The flag stays set once raised, so whatever follows the deep spot is discarded too
            // instead of being built.
            if (depth > kMaxDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    // The flag has to be tested as well: a callback that returns false merely drops values, and
    // the rest could still look like a valid object with a piece missing.
    return json.is_object() && !tooDeep ? json : Json();
}

// Leaves `out` untouched on failure. The parser stores non-negative integers as unsigned and
// negative ones as signed, so each form gets its own range check before narrowing: 2147483648 is
// refused, and so is 1.0, which is a float.
bool ReadInt(const Json& value, int& out) {
    if (!value.is_number_integer()) return false;
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return false;
    } else {
        const auto wide = value.get<std::int64_t>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return false;
    }
    out = value.get<int>();
    return true;
}

// An invocation up to its arguments.
void AppendInvocationHead(std::string& out, std::string_view target) {
    out +=
        R"({"type":)" + std::to_string(static_cast<int>(MessageType::Invocation)) + R"(,"target":)";
    out += Json(target).dump(-1, ' ', false, Json::error_handler_t::replace);
    out += R"(,"arguments":)";
}

// Absent and wrongly typed fields both come back empty. A null `json` works too, since find on a
// non-object returns end(); ParseHandshake relies on that.
std::optional<std::string> StringField(const Json& json, const char* name) {
    auto found = json.find(name);
    if (found == json.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

// Records are taken by moving start_ forward, and the buffer is compacted when no complete record
// is left. With records A and B complete and C unfinished, two calls return A and B, and the third
// trims the buffer to C and returns nothing. Two separators in a row yield an empty record, which
// is not the same as no record.
std::optional<std::string> RecordReader::Next() {
    auto end = pending_.find(kRecordSeparator, start_);
    if (end == std::string::npos) {
        // Keep only what still waits, so the buffer does not creep; nothing at all when
        // nothing waits.
        if (start_ == pending_.size()) {
            // Swapping with a fresh string releases the capacity a large record left behind, which
            // clear() need not do.
            std::string().swap(pending_);
        } else {
            pending_.erase(0, start_);
        }
        start_ = 0;
        return std::nullopt;
    }
    std::string record = pending_.substr(start_, end - start_);
    start_ = end + 1;
    return record;
}

std::optional<Message> ParseMessage(std::string_view record, std::string& error) {
    Json json = ParseObject(record);
    if (!json.is_object()) {
        error = "message is not a JSON object";
        return std::nullopt;
    }
    Message message;
    auto type = json.find("type");
    if (type == json.end() || !ReadInt(*type, message.type)) {
        error = "message has no integer type";
        return std::nullopt;
    }
    if (auto id = json.find("invocationId"); id != json.end()) {
        // The size is counted in bytes, and get_ref looks at the string without copying it before
        // the limit is checked. A null id is refused like any other non-string.
        if (!id->is_string() || id->get_ref<const std::string&>().size() > kMaxInvocationId) {
            error = "invocationId is not a short string";
            return std::nullopt;
        }
        message.invocationId = id->get<std::string>();
    }
    const bool invocation = message.type == static_cast<int>(MessageType::Invocation) ||
                            message.type == static_cast<int>(MessageType::StreamInvocation);
    if (invocation) {
        auto target = StringField(json, "target");
        if (!target) {
            error = "invocation has no target";
            return std::nullopt;
        }
        message.target = std::move(*target);
        auto arguments = json.find("arguments");
        if (arguments == json.end() || !arguments->is_array()) {
            error = "invocation has no argument array";
            return std::nullopt;
        }
        // Moved rather than copied, as `json` is not read for its arguments again. Other message
        // types keep the empty array from the struct.
        message.arguments = std::move(*arguments);
    }
    message.error = StringField(json, "error");
    return message;
}

std::string HandshakeRequestRecord() {
    return Record(Json{{"protocol", "json"}, {"version", 1}});
}

std::string HandshakeResponseError(std::string_view record) {
    Json response = Json::parse(record, nullptr, false);
    if (response.is_discarded()) return "Error parsing handshake response: not valid JSON";
    if (!response.is_object()) return "Error parsing handshake response: not a JSON object";
    auto found = response.find("error");
    // A null error counts as success, like a missing one. An error that is not a string is shown
    // as its JSON text.
    if (found == response.end() || found->is_null()) return "";
    return "Server returned handshake error: " +
           (found->is_string() ? found->get<std::string>() : found->dump());
}

// Checks presence and type only; whether the protocol name and version are acceptable is left to
// the caller.
std::optional<HandshakeRequest> ParseHandshake(std::string_view record, std::string& error) {
    Json json = ParseObject(record);
    HandshakeRequest request;
    auto protocol = StringField(json, "protocol");
    auto version = json.is_object() ? json.find("version") : json.end();
    if (!protocol || version == json.end() || !ReadInt(*version, request.version)) {
        error = "Handshake request is invalid.";
        return std::nullopt;
    }
    request.protocol = std::move(*protocol);
    return request;
}

std::string HandshakeResponse(const std::optional<std::string>& error) {
    Json json = Json::object();
    if (error) json["error"] = *error;
    return Record(json);
}

// `arguments` must already be an array: it is written as it stands, and ParseMessage refuses an
// invocation without one.
std::string Invocation(std::string_view target, const Json& arguments) {
    // Written around the arguments rather than copying them into a record of their own: a
    // reply's arguments can be a whole user record.
    std::string record;
    AppendInvocationHead(record, target);
    record += arguments.dump(-1, ' ', false, Json::error_handler_t::replace);
    record += '}';
    record += kRecordSeparator;
    return record;
}

void OpenInvocation(std::string& out, std::string_view target) {
    AppendInvocationHead(out, target);
    out += '[';
}

void CloseInvocation(std::string& out) {
    out += "]}";
    out += kRecordSeparator;
}

std::string Completion(std::string_view invocationId, const std::optional<std::string>& error) {
    // The enum is stored as its number and the ordered object keeps type first, giving
    // {"type":3,"invocationId":"7"}. Without an error the key is left out, not written as null.
    Json json{{"type", MessageType::Completion}, {"invocationId", invocationId}};
    if (error) json["error"] = *error;
    return Record(json);
}

std::string Ping() {
    return Record(Json{{"type", MessageType::Ping}});
}

std::string Close(const std::optional<std::string>& error, std::optional<bool> allowReconnect) {
    Json json{{"type", MessageType::Close}};
    if (error) json["error"] = *error;
    if (allowReconnect) json["allowReconnect"] = *allowReconnect;
    return Record(json);
}

}  // namespace cr::signalr
