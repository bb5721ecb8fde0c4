#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace cr {

enum class TextAlign {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

// A text label. With `richText`, the text may carry <color=...>...</color> and
// <sprite index=N> / <sprite="Sheet" index=N> tags (see RichText.h); other tags show as text.
class Text : public Component {
public:
    float fontSize = 40;
    Color color{0.949f, 0.957f, 0.973f, 1};
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool wrap = true;
    bool richText = true;

    Text() = default;
    explicit Text(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

}  // namespace cr
