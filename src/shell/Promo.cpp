/*
 * Holds two independent helpers for promo codes: one reads the server's reply into a Promo, the
 * other puts a typed code in upper case. Reading never throws on bad input; it gives either a
 * complete record or nothing.
 */
#include "shell/Promo.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>

namespace cr {
namespace {

using Json = nlohmann::json;

// Missing members keep their defaults; a member of the wrong type spoils the record.
template <class T>
bool Member(const Json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return true;
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) return false;
    } else if constexpr (std::is_same_v<T, int>) {
        if (!it->is_number_integer()) return false;
        // The library keeps non-negative parsed integers as unsigned, so each kind is checked in
        // its own type. 3000000000 is refused here instead of turning into another number.
        const bool outOfRange = it->is_number_unsigned() ? it->get<std::uint64_t>() > INT32_MAX
                                                         : it->get<std::int64_t>() < INT32_MIN ||
                                                               it->get<std::int64_t>() > INT32_MAX;
        if (outOfRange) return false;
    } else {
        if (!it->is_string()) return false;
    }
    out = it->get<T>();
    return true;
}

}  // namespace

std::optional<Promo> Promo::FromReply(const std::string& body) {
    // Exactly six bytes pass this test but leave an empty text, which fails to parse below.
    if (body.size() < 6) return std::nullopt;
    std::string text = body.substr(6);
    // {+id+:7} becomes {"id":7}. Every plus is replaced, so no value can contain one.
    std::replace(text.begin(), text.end(), '+', '"');
    // With exceptions off, malformed text yields a discarded value, which is not an object.
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    Promo promo;
    if (!Member(j, "error", promo.error) || !Member(j, "errorText", promo.errorText) ||
        !Member(j, "id", promo.id) || !Member(j, "promo_kod", promo.promo_kod) ||
        !Member(j, "amount", promo.amount) || !Member(j, "quantity", promo.quantity))
        return std::nullopt;
    return promo;
}

std::string UpperCode(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 'a' && c <= 'z') {
            out += static_cast<char>(c - 'a' + 'A');
            continue;
        }
        // Cyrillic а-я and ё: U+0430..U+044F, U+0451 (two bytes, D0/D1 lead).
        if (i + 1 < utf8.size() && (c == 0xD0 || c == 0xD1)) {
            const auto n = static_cast<unsigned char>(utf8[i + 1]);
            // For я, D1 8F gives 0x44F, upper 0x42F, written as D0 AF. The lead byte can change
            // too, so both are rebuilt.
            const unsigned cp = ((c & 0x1Fu) << 6) | (n & 0x3Fu);
            unsigned upper = cp;
            if (cp >= 0x430 && cp <= 0x44F) upper = cp - 0x20;
            if (cp == 0x451) upper = 0x401;
            out += static_cast<char>(0xC0 | (upper >> 6));
            out += static_cast<char>(0x80 | (upper & 0x3F));
            ++i;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

}  // namespace cr
