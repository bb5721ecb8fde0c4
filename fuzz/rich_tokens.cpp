// The rich-text tokenizer: any bytes, and the tokens must cover the text exactly, in order.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "richtext/RichTokens.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    for (const auto& token : cr::richtext::Tokenize(text)) {
        if (token.text.data() != text.data() + at || token.text.empty()) std::abort();
        if (token.kind == cr::richtext::Token::Kind::Sprite && token.index < 0) std::abort();
        at += token.text.size();
    }
    if (at != text.size()) std::abort();
    return 0;
}
