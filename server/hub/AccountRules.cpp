/*
 * Checks and normalises mail addresses and nicknames. Mail is judged byte by byte as ASCII:
 * ValidMail splits it at its single "@" and tests each side by its own rules. Nicknames are
 * decoded to code points first, so that length and script go by characters, and NicenameKey folds
 * them into a form in which names that look alike compare equal. Nothing is kept between calls,
 * and the checks do not trim, so a mail address with a space around it fails unless Trim ran
 * first.
 */
#include "hub/AccountRules.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace cr::hub {
namespace {

// Unlike isalnum this does not depend on the locale and accepts negative char values.
bool AsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Keeps empty parts: "a..b" gives "a", "" and "b", and an empty text gives one empty part. The
// views point into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Goes one past the end, so that the last part is closed like the others.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool ValidLocalPart(std::string_view local) {
    if (local.empty() || local.size() > 64) return false;
    for (auto part : Split(local, '.')) {
        // Refuses a dot at the start, at the end or next to another.
        if (part.empty()) return false;
        for (char c : part) {
            if (!AsciiAlnum(c) &&
                std::string_view("!#$%&'*+/=?^_`{|}~-").find(c) == std::string_view::npos) {
                return false;
            }
        }
    }
    return true;
}

bool ValidDomain(std::string_view domain) {
    auto labels = Split(domain, '.');
    if (labels.size() < 2) return false;
    for (auto label : labels) {
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
            return false;
        }
        for (char c : label) {
            if (!AsciiAlnum(c) && c != '-') return false;
        }
    }
    auto top = labels.back();
    if (top.size() < 2) return false;
    for (char c : top) {
        if (c >= '0' && c <= '9') return false;
    }
    return true;
}

// Decodes UTF-8 that the JSON reader has already checked.
std::vector<std::uint32_t> CodePoints(const std::string& text) {
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow, and the shifted mask strips its length bits.
        // For D0 9E extra is 1, D0 & 1F is 10, and 10 << 6 | 1E gives 041E.
        int extra = byte < 0x80 ? 0 : byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
        std::uint32_t point = extra == 0 ? byte : byte & (0x3F >> extra);
        // The bound on i + k keeps a sequence cut short from reading past the end.
        for (int k = 1; k <= extra && i + k < text.size(); ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        points.push_back(point);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return points;
}

// Reverses CodePoints: 0451 needs two bytes, C0 | 11 and 80 | 11, so D1 91.
void AppendUtf8(std::string& out, std::uint32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool Cyrillic(std::uint32_t point) {
    // The letters 0401 and 0451 lie outside the main alphabet's range and are named singly.
    return (point >= 0x0410 && point <= 0x044F) || point == 0x0401 || point == 0x0451;
}

bool LatinLetter(std::uint32_t point) {
    return (point >= 'a' && point <= 'z') || (point >= 'A' && point <= 'Z');
}

// The Latin letter a lower-case Cyrillic one is confusable with, in either case (TR39's
// confusables for the letters nicknames may have: "о"/"o", "В"/"B", "Т"/"T"...); 0 for none.
std::uint32_t LatinLookAlike(std::uint32_t lower) {
    static constexpr struct {
        std::uint32_t cyrillic;
        char latin;
    } kPairs[] = {
        {0x0430, 'a'}, {0x0432, 'b'}, {0x0441, 'c'}, {0x0435, 'e'}, {0x043D, 'h'}, {0x043A, 'k'},
        {0x043C, 'm'}, {0x043E, 'o'}, {0x0440, 'p'}, {0x0442, 't'}, {0x0445, 'x'}, {0x0443, 'y'},
    };
    for (const auto& pair : kPairs)
        if (pair.cyrillic == lower) return static_cast<std::uint32_t>(pair.latin);
    return 0;
}

}  // namespace

std::string AccountRules::Trim(const std::string& text) {
    const char* space = " \t\r\n";
    auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

bool AccountRules::ValidMail(const std::string& mail) {
    if (mail.size() > kMaxMail) return false;
    auto at = mail.find('@');
    if (at == std::string::npos || mail.find('@', at + 1) != std::string::npos) return false;
    std::string_view view(mail);
    return ValidLocalPart(view.substr(0, at)) && ValidDomain(view.substr(at + 1));
}

std::string AccountRules::NormaliseMail(const std::string& mail) {
    std::string lower = mail;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

bool AccountRules::ValidNicename(const std::string& nicename) {
    auto points = CodePoints(nicename);
    // Counts characters, not bytes: a Cyrillic letter takes two bytes but counts as one.
    if (points.size() < kMinNicename || points.size() > kMaxNicename) return false;
    bool latin = false, cyrillic = false;
    for (auto point : points) {
        bool ascii = point < 0x80 && (AsciiAlnum(static_cast<char>(point)) || point == '_' ||
                                      point == '-' || point == '.');
        if (!ascii && !Cyrillic(point)) return false;
        // Digits and the three signs belong to neither script, so they go with both.
        latin = latin || LatinLetter(point);
        cyrillic = cyrillic || Cyrillic(point);
    }
    // Letters of one script only: a Cyrillic "о" among Latin letters poses as another name.
    return !(latin && cyrillic);
}

std::string AccountRules::NicenameKey(const std::string& nicename) {
    std::string key;
    for (auto point : CodePoints(nicename)) {
        // Case is folded before the look-alikes because their table lists lower-case letters only.
        // Cyrillic "ВОТ" becomes "вот" and then Latin "bot", the same key as for Latin "Bot".
        if (point >= 'A' && point <= 'Z') point += 'a' - 'A';
        if (point >= 0x0410 && point <= 0x042F) point += 0x20;
        // This capital is outside the range shifted by 0x20 above, so it needs its own step.
        if (point == 0x0401) point = 0x0451;
        if (auto latin = LatinLookAlike(point)) point = latin;
        AppendUtf8(key, point);
    }
    return key;
}

std::size_t AccountRules::Length(const std::string& text) {
    return CodePoints(text).size();
}

}  // namespace cr::hub
