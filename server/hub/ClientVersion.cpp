/*
 * Splits dotted versions into numbers and compares them, so 1.10 is newer than 1.9.
 */
#include "hub/ClientVersion.h"

#include <optional>
#include <vector>

namespace cr::hub {
namespace {

std::optional<std::vector<long>> Parts(const std::string& version) {
    std::vector<long> parts;
    long current = 0;
    bool digits = false;
    for (char c : version) {
        if (c >= '0' && c <= '9') {
            // Tested before multiplying: the largest result is 1000000009, which fits a 32-bit
            // long.
            if (current > 100000000) return std::nullopt;
            current = current * 10 + (c - '0');
            digits = true;
        } else if (c == '.' && digits) {
            parts.push_back(current);
            current = 0;
            digits = false;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    parts.push_back(current);
    return parts;
}

}  // namespace

bool ClientVersion::Older(const std::string& version, const std::string& than) {
    auto mine = Parts(version);
    auto theirs = Parts(than);
    // An unreadable minimum makes no version older, so it turns nobody away.
    if (!theirs) return false;
    if (!mine) return true;
    std::size_t count = std::max(mine->size(), theirs->size());
    mine->resize(count, 0);
    // Padding makes 1.4 equal to 1.4.0 instead of older.
    theirs->resize(count, 0);
    return *mine < *theirs;
}

}  // namespace cr::hub
