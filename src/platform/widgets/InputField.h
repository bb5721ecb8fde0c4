#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace cr {

// A one-line text input. The back end feeds typed text while it has the focus.
class InputField : public Component {
public:
    std::string placeholder;
    bool password = false;
    std::size_t characterLimit = 0;  // 0: no limit (counted in characters, not bytes)
    bool interactable = true;
    float fontSize = 40;
    Color textColor = Color::Hex(0xF2F4F8);
    Color placeholderColor = Color::Hex(0x5C6378);
    bool focused = false;  // set by the back end

    const std::string& text() const { return text_; }
    // Sets the text as typing would (clipped to the limit), telling the listeners.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text) { text_ = Clip(std::move(text)); }
    // Typing: appends UTF-8 text at the end; Backspace removes the last character.
    void Type(std::string_view utf8);
    void Backspace();
    // The player finished editing (Enter, focus lost, or a script's `type`).
    void EndEdit();
    // What the field shows: the text, or bullets in password mode.
    std::string DisplayText() const;

    void AddValueChangedListener(std::function<void(const std::string&)> f) {
        onValueChanged_.push_back(std::move(f));
    }
    void AddEndEditListener(std::function<void(const std::string&)> f) {
        onEndEdit_.push_back(std::move(f));
    }

private:
    std::string Clip(std::string text) const;
    std::string text_;
    std::vector<std::function<void(const std::string&)>> onValueChanged_;
    std::vector<std::function<void(const std::string&)>> onEndEdit_;
};

}  // namespace cr
