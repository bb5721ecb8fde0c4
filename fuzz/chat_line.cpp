// A chat line through both sides of the trust boundary: whatever the hub lets in, the game
// must draw with no colour and no sprite but a smiley of the default sheet.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "hub/ChatRules.h"
#include "platform/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    if (cr::hub::ChatRules::Check(line) != cr::hub::ChatRules::Verdict::Accepted) return 0;
    for (const cr::RichRun& run : cr::RichText::Parse(line)) {
        if (run.kind == cr::RichRun::Kind::Text && run.color) std::abort();
        if (run.kind == cr::RichRun::Kind::Sprite &&
            (!run.sheet.empty() || run.index >= cr::hub::ChatRules::kSmileys))
            std::abort();
    }
    return 0;
}
