/*
 * Typing and deleting both build a whole new string and hand it to SetText, so the limit, the
 * no-change check and the listeners apply to both alike.
 */
#include "platform/widgets/InputField.h"

#include "platform/Utf8.h"

namespace cr {

std::string InputField::Clip(std::string text) const {
    if (characterLimit == 0) return text;
    return std::string(Utf8Prefix(text, characterLimit));
}

void InputField::SetText(std::string text) {
    text = Clip(std::move(text));
    if (text == text_) return;
    text_ = std::move(text);
    // Walks a copy, so a listener may add another during the loop without invalidating it.
    auto listeners = onValueChanged_;
    for (auto& f : listeners) f(text_);
}

void InputField::Type(std::string_view utf8) {
    SetText(text_ + std::string(utf8));
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Counted in characters: a two-byte letter goes whole.
    SetText(std::string(Utf8Prefix(text_, Utf8Length(text_) - 1)));
}

void InputField::EndEdit() {
    auto listeners = onEndEdit_;
    for (auto& f : listeners) f(text_);
}

std::string InputField::DisplayText() const {
    if (!password) return text_;
    std::string bullets;
    for (std::size_t i = 0, n = Utf8Length(text_); i < n; ++i) bullets += "\xE2\x80\xA2";
    return bullets;
}

}  // namespace cr
