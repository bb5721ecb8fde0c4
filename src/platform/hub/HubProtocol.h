#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace cr {

// The JSON hub protocol: every record is one JSON object followed by the record separator.
namespace hub_protocol {

inline constexpr char kRecordSeparator = '\x1e';

// The error of the completion that answers an invocation expecting a result: we return none.
inline constexpr std::string_view kNoResult = "Client didn't provide a result.";

std::string HandshakeRequest();
std::string Invocation(std::string_view target, const nlohmann::ordered_json& arguments);
std::string Ping();
std::string Close();
std::string CompletionError(std::string_view invocation_id, std::string_view error);

// Reads the handshake response record (without separator); returns the server's error or a
// parse error, empty when the handshake succeeded.
std::string HandshakeError(std::string_view record);

struct Message {
    enum class Kind { Invocation, Ping, Close, Ignored, Malformed };
    Kind kind = Kind::Malformed;
    std::string target;                        // Invocation
    nlohmann::ordered_json arguments;          // Invocation: always an array
    std::optional<std::string> invocation_id;  // Invocation expecting a result
    std::string error;                         // Close: the server's error; Malformed: why
};

// Parses one record (without separator). Unknown fields are skipped; messages of types the
// client has no use for (stream items, completions, acks...) come back as Ignored.
Message Parse(std::string_view record);

}  // namespace hub_protocol
}  // namespace cr
