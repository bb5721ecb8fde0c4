/*
 * Builds the name under which the nodes share one count: the kind stays readable, while the
 * counted value enters only as a keyed 16-byte hash written as 32 hex digits.
 */
#include "auth/SharedCounts.h"

#include <sodium.h>

#include <algorithm>

namespace cr::hub {

std::string SharedCountKey(const std::string& kind, const std::string& hashKey,
                           const std::string& counted) {
    unsigned char hash[16];
    // libsodium refuses a key longer than crypto_generichash_KEYBYTES_MAX, so a longer hashKey
    // counts only up to that length.
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(counted.data()),
                       counted.size(), reinterpret_cast<const unsigned char*>(hashKey.data()),
                       std::min<std::size_t>(hashKey.size(), crypto_generichash_KEYBYTES_MAX));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = "caseroll:" + kind + ":";
    for (unsigned char byte : hash) {
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

}  // namespace cr::hub
