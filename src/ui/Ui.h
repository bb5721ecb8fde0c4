#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/widgets/Text.h"

namespace cr {

class Button;
class Image;

// The look of the game (palette, type sizes, metrics) and small builders for the widgets every
// screen is made of, so that all screens share one style.
namespace ui {

inline const Color kBackgroundTop = Color::Hex(0x1E2230);
inline const Color kBackgroundBottom = Color::Hex(0x12141C);
inline const Color kPanel = Color::Hex(0x232838);
inline const Color kRaised = Color::Hex(0x2C3246);
inline const Color kOutline = Color::Hex(0x3A4158);
inline const Color kText = Color::Hex(0xF2F4F8);
inline const Color kTextSecondary = Color::Hex(0xA7AEC2);
inline const Color kTextDisabled = Color::Hex(0x5C6378);
inline const Color kAccent = Color::Hex(0xFFB400);
inline const Color kAccentPressed = Color::Hex(0xD99900);
inline const Color kPositive = Color::Hex(0x3DDC84);
inline const Color kNegative = Color::Hex(0xFF5A5F);
inline const Color kDim{0, 0, 0, 0.6f};

constexpr float kTitle = 64, kSectionName = 52, kBody = 40, kCardName = 32, kSmall = 28;
// The player's larger-text setting ("LargeText") sets every text this much bigger, up to the
// size of a section name; headings, already larger than the larger body text, keep theirs.
constexpr float kLargeTextFactor = 1.25f;
constexpr float kTopBar = 150, kBottomBar = 190, kMargin = 40, kGap = 24;
constexpr float kPanelRadius = 24, kCardRadius = 16;

enum class ButtonStyle { Primary, Secondary, Ghost };

// The size a text of type size `size` is built at in `at`'s scene. The setting is read once, when
// the scene's first text is built, so one run never mixes the two sizes: a change shows from the
// next start.
float TextSize(const GameObject& at, float size);

// A child stretched over its parent, inset by the margins given.
GameObject& Fill(GameObject& parent, std::string name, float left = 0, float bottom = 0,
                 float right = 0, float top = 0);
// A rounded panel filling its parent (inset by the margins).
Image& Panel(GameObject& parent, std::string name, Color color = kPanel,
             float radius = kPanelRadius);
// An outline only (a ring when the radius is half the size), added to `object`.
Image& Outline(GameObject& object, float radius, Color color, float width);
// A text label filling its parent.
Text& Label(GameObject& parent, std::string name, std::string text, float size = kBody,
            TextAlign align = TextAlign::Center, Color color = kText, bool bold = false);
// A button with a rounded background and a centred label; placed by the caller.
Button& MakeButton(GameObject& parent, std::string name, std::string label,
                   ButtonStyle style = ButtonStyle::Primary, float size = kBody);
// A full-screen dimmer that blocks clicks, with a centred panel of `panelSize`; returns the
// panel. The dimmer is the panel's parent and is what shows and hides.
GameObject& Modal(GameObject& parent, std::string name, Vec2 panelSize);

}  // namespace ui
}  // namespace cr
