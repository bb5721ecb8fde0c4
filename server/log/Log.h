#pragma once

#include <string>

namespace cr::hub {

// One line per event on standard error, safe from any thread. Never pass a secret here:
// no password, session credential, confirmation code or promo code. Lines carry what clients
// sent (protocol and method names, addresses), so control characters are escaped: no client
// can end a line or forge one.
class Log {
public:
    // `text` with every control character (C0, DEL, C1) and '\\' written as \xNN or \\.
    static std::string Escape(const std::string& text);
    static void Info(const std::string& line);
    static void Warn(const std::string& line);
    static void Error(const std::string& line);
};

}  // namespace cr::hub
