#pragma once

#include <string>

namespace cr::hub {

// One line per event on standard error, safe from any thread. Never pass a secret here:
// no password, session credential or confirmation code.
class Log {
public:
    static void Info(const std::string& line);
    static void Warn(const std::string& line);
    static void Error(const std::string& line);
};

}  // namespace cr::hub
