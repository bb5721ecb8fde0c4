#pragma once

#include <string>

namespace cr::hub {

// Dotted version numbers as the game reports them ("1.4.2").
class ClientVersion {
public:
    // Compares part by part as numbers; a missing part counts as 0 and a version that does not
    // read as numbers is older than any.
    static bool Older(const std::string& version, const std::string& than);
};

}  // namespace cr::hub
