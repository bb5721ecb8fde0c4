/*
 * Reads, writes and parses single JSON values for the record tables. Readers check type and range
 * before they assign, so a refused value leaves the output untouched. AppendCompact must give the
 * same bytes as CompactText, since records can be written either way.
 */
#include "online/models/Json.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace cr {

bool ReadValue(const Json& value, WireText& out) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

bool ReadValue(const Json& value, std::int64_t& out) {
    // Tested first because is_number_integer also accepts unsigned values, and one above the
    // signed maximum would change its value in the conversion.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return false;
        }
        out = static_cast<std::int64_t>(number);
        return true;
    }
    if (!value.is_number_integer()) return false;
    out = value.get<std::int64_t>();
    return true;
}

bool ReadValue(const Json& value, int& out) {
    // Reads through 64 bits so that 2147483648 is refused rather than cut down to an int.
    std::int64_t wide = 0;
    if (!ReadValue(value, wide)) return false;
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        return false;
    }
    out = static_cast<int>(wide);
    return true;
}

bool ReadValue(const Json& value, bool& out) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

Json WriteValue(const WireText& value) {
    if (!value) return nullptr;
    return *value;
}

std::string CompactText(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AppendCompact(std::string& out, std::int64_t value) {
    // The longest value, the 64-bit minimum, takes 20 characters; to_chars adds no terminator.
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void AppendCompact(std::string& out, std::string_view text) {
    // Printable ASCII other than the quote and the backslash stands as it is; anything else
    // (escapes, UTF-8, damaged bytes) goes the way CompactText writes it.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        // Bytes from 0x80 up fail one of the bounds whether char is signed or not.
        return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
    });
    if (!plain) {
        out += CompactText(Json(text));
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

Json ParseText(const std::string& text) {
    return Json::parse(text, nullptr, false);
}

}  // namespace cr
