#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cr::hub {

// What a chat message may be. Only the smiley tags the game's own smiley buttons write are
// let through as markup: any other tag could draw a rank mark or a colour that the hub did not
// give, so a message carrying one is refused rather than shown. Control characters too.
class ChatRules {
public:
    static constexpr std::size_t kMinCharacters = 2;    // besides spaces, as the game counts
    static constexpr std::size_t kMaxCharacters = 200;  // a smiley counts as one
    static constexpr int kSmileys = 16;                 // <sprite index=0> to <sprite index=15>
    static constexpr std::int64_t kMaxBanSeconds = 365LL * 24 * 3600;

    enum class Verdict { Accepted, TooShort, TooLong, Markup };
    static Verdict Check(const std::string& text);
};

}  // namespace cr::hub
