/*
 * Turns marked-up text into runs ready to draw. Parse feeds the tokens in order to a Builder,
 * which keeps a stack of open colours and gives new text the innermost one. Sprites become runs of
 * their own and carry no colour.
 */
#include "platform/RichText.h"

#include "richtext/RichTokens.h"

namespace cr {
namespace {

Color ToColor(richtext::Rgba c) {
    return {c.r, c.g, c.b, c.a};
}

class Builder {
public:
    void Text(std::string_view s) {
        std::optional<Color> color;
        if (!colors_.empty()) color = colors_.back();
        // Extends the last run when the colour is unchanged, so tags kept as literal text do not
        // split their surroundings: the tokens "a", "<x>" and "b" give one run, "a<x>b". A sprite
        // in between starts a new run.
        if (!runs_.empty() && runs_.back().kind == RichRun::Kind::Text &&
            runs_.back().color == color) {
            runs_.back().text += s;
            return;
        }
        RichRun run;
        run.text = std::string(s);
        run.color = color;
        runs_.push_back(std::move(run));
    }
    void Add(const richtext::Token& token) {
        using Kind = richtext::Token::Kind;
        switch (token.kind) {
            case Kind::Text:
            case Kind::Literal:
                Text(token.text);
                break;
            case Kind::ColorOpen:
                // Opening a colour adds no run, so an empty colour pair leaves no trace.
                colors_.push_back(ToColor(token.color));
                break;
            case Kind::ColorClose:
                // A closing tag with no open colour is dropped; otherwise the enclosing colour
                // applies again.
                if (!colors_.empty()) colors_.pop_back();
                break;
            case Kind::Sprite: {
                RichRun sprite;
                sprite.kind = RichRun::Kind::Sprite;
                sprite.sheet = std::string(token.sheet);
                sprite.index = token.index;
                runs_.push_back(std::move(sprite));
                break;
            }
        }
    }
    // Moves the runs out, so it must be the last call on a builder.
    std::vector<RichRun> Take() { return std::move(runs_); }

private:
    std::vector<RichRun> runs_;
    std::vector<Color> colors_;
};

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    auto color = richtext::ParseColor(value);
    if (!color) return std::nullopt;
    return ToColor(*color);
}

std::vector<RichRun> RichText::Parse(std::string_view text) {
    Builder out;
    for (const auto& token : richtext::Tokenize(text)) out.Add(token);
    return out.Take();
}

}  // namespace cr
