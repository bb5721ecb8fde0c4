#pragma once

#include <cstddef>
#include <string_view>

namespace cr {

// Characters (code points) in a UTF-8 text; continuation bytes are not counted.
inline std::size_t Utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The first `count` characters of a UTF-8 text, never cutting a character in two.
inline std::string_view Utf8Prefix(std::string_view s, std::size_t count) {
    std::size_t i = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == 0) break;
            --count;
        }
    }
    return s.substr(0, i);
}

}  // namespace cr
