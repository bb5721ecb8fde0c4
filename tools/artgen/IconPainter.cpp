/*
 * Draws the interface icons on square canvases of one shared size. Most are flat white glyphs,
 * built from shapes with gaps cut out and filled in order by glyph; the coin alone is shaded in
 * colour. kIcons pairs each name with its drawing function, and uiIcons hands out that table, so
 * an icon is painted only when a caller runs its function.
 */
#include "IconPainter.h"

#include <array>
#include <initializer_list>

#include "IconKit.h"

namespace artgen {
namespace {

constexpr Vec2 kMid{64, 64};

// Flat white layers; a later layer may sit inside a gap cut in an earlier one. Glyphs keep
// their gaps at six units or more, two pixels where the bar shows them at 44.
Image glyph(std::initializer_list<Shape> layers) {
    Canvas canvas(kUiIconSize, kUiIconSize, 4);
    for (const Shape& layer : layers) canvas.fill(layer, hex(0xFFFFFF));
    return canvas.result();
}

Image cases() {
    Shape body;
    body.rect(12, 40, 116, 110, 14).rect(44, 20, 84, 46, 10);
    // Everything chained after cut() removes material: the handle's opening, the band under the
    // lid and the hole in which the separate clasp sits.
    body.cut().rect(54, 30, 74, 40, 3).rect(12, 64, 116, 71).rect(52, 56, 76, 80, 6);
    return glyph({body, Shape().rect(58, 60, 70, 76, 3)});
}

Image inventory() {
    Shape pack;
    pack.rect(22, 30, 106, 116, 24).rect(46, 12, 82, 38, 12);
    pack.cut().rect(56, 21, 72, 30, 4).rect(36, 64, 92, 108, 12);
    // The inner panel is 6 units smaller than the cut window on every side, leaving an even
    // outline around it.
    return glyph({pack, Shape().rect(42, 70, 86, 102, 7)});
}

Image minigames() {
    Shape pad;
    pad.rect(12, 38, 116, 92, 26).circle({34, 88}, 22).circle({94, 88}, 22);
    pad.cut().rect(32, 50, 44, 82, 2).rect(22, 60, 54, 72, 2);
    // The pad is still in cutting mode from the line above, so these four buttons become holes,
    // like the cross.
    pad.circle({90, 56}, 7.5f)
        .circle({90, 78}, 7.5f)
        .circle({79, 67}, 7.5f)
        .circle({101, 67}, 7.5f);
    return glyph({pad});
}

Image profile() {
    Shape person;
    // With y pointing down, angles from pi to 2 pi trace the upper half circle; closing the
    // polygon gives the shoulders a flat base.
    person.circle({64, 38}, 25).poly(icon::arc({64, 118}, 46, kPi, 2 * kPi, 32), 4);
    return glyph({person});
}

Image chat() {
    Shape bubble;
    bubble.rect(10, 16, 118, 94, 24).poly({{28, 86}, {62, 86}, {24, 118}}, 2);
    bubble.cut().circle({38, 55}, 8).circle({64, 55}, 8).circle({90, 55}, 8);
    return glyph({bubble});
}

Image settings() {
    Shape gear;
    gear.circle(kMid, 40);
    for (int i = 0; i < 8; ++i) {
        const float a = kPi * static_cast<float>(i) / 4;
        // Eight teeth, 45 degrees apart, each turned by its own angle to face outwards. They
        // overlap the disc of radius 40, so they join it.
        gear.box(kMid + Vec2{std::cos(a), std::sin(a)} * 44, {10, 11}, 3, a);
    }
    gear.cut().circle(kMid, 17);
    return glyph({gear});
}

// A gold coin with a raised star, for the balance pill.
Image coin() {
    Canvas canvas(kUiIconSize, kUiIconSize, 4);
    const Shape rim = Shape().circle(kMid, 58);
    const Shape face = Shape().circle(kMid, 46);
    icon::paintRaised(canvas, rim, hex(0xFFE48A), hex(0xB7780E), 0.5f);
    // The reversed gradient and negative bevel make the face look pressed in below the rim.
    icon::paintRaised(canvas, face, hex(0xE9A81E), hex(0xFFD25A), -0.4f);
    icon::paintRaised(canvas, Shape().poly(icon::star(kMid, 30, 13), 2), hex(0xFFF2C0),
                      hex(0xF2B632), 0.45f);
    return canvas.result();
}

constexpr std::array kIcons{
    UiIcon{"cases", cases},     UiIcon{"inventory", inventory}, UiIcon{"minigames", minigames},
    UiIcon{"profile", profile}, UiIcon{"chat", chat},           UiIcon{"settings", settings},
    UiIcon{"coin", coin},
};

}  // namespace

// The span points into a constant table that lives as long as the program, so callers may keep it.
std::span<const UiIcon> uiIcons() {
    return kIcons;
}

}  // namespace artgen
