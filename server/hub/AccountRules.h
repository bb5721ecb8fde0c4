#pragma once

#include <cstddef>
#include <string>

namespace cr::hub {

// The hub's rules for what a player may type into the account forms.
class AccountRules {
public:
    static constexpr std::size_t kMinPassword = 8;   // characters
    static constexpr std::size_t kMinNicename = 3;   // characters
    static constexpr std::size_t kMaxNicename = 16;  // characters
    static constexpr std::size_t kMaxMail = 254;     // bytes

    static std::string Trim(const std::string& text);
    // A plain address: local@domain.tld, ASCII only, no quoting or comments.
    static bool ValidMail(const std::string& mail);
    // Addresses are kept and compared in lower case.
    static std::string NormaliseMail(const std::string& mail);
    // Latin or Cyrillic letters (not both), digits, '_', '-' and '.'; nothing the chat could
    // read as a colour or sprite tag.
    static bool ValidNicename(const std::string& nicename);
    // What makes a nickname unique: folded to lower case, with each Cyrillic letter that looks
    // like a Latin one written as that Latin letter, so "Сор" and "cop" are the same name.
    static std::string NicenameKey(const std::string& nicename);
    // Characters of UTF-8 text.
    static std::size_t Length(const std::string& text);
};

}  // namespace cr::hub
