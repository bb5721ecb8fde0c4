/*
 * Draws the two sorts of badge, round pins and shield patches with chevrons, from nothing but a
 * number. The id decides both form and colour, so the same id gives the same picture. Layers are
 * painted from the base up, rim, enamel and glyph or patch and chevrons, and the shadow call comes
 * last, using the outermost shape.
 */
#include "BadgePainter.h"

#include "IconKit.h"

namespace artgen {
namespace {

constexpr Vec2 kCentre{96, 96};
const Color kIconColor = hex(0xF6F2E8);

// Icons in the order of the hub's badge kinds: none, cases, more cases, roulette, contracts,
// craft, time in game, level.
Shape pinIcon(int kind) {
    Shape s;
    switch (kind) {
        case 1:  // a case
            // The cut between cut() and add() opens the handle: a block 24 wide loses its middle
            // 12, leaving bars 6 wide on both sides.
            s.rect(62, 82, 130, 130, 8).rect(84, 70, 108, 86, 5).cut().rect(90, 76, 102, 82).add();
            break;
        case 2:  // two cases stacked
            s.rect(56, 104, 136, 134, 6).rect(68, 72, 124, 100, 6);
            break;
        case 3: {  // a wheel with spokes
            s.stroke(icon::arc(kCentre, 32, 0, 2 * kPi, 48), 4.5f).circle(kCentre, 8);
            // Four bars through the centre, 45 degrees apart, make eight spokes; half a turn is
            // enough because each bar reaches both ways.
            for (int i = 0; i < 4; ++i) {
                const float a = kPi * static_cast<float>(i) / 4;
                const Vec2 d{std::cos(a) * 30, std::sin(a) * 30};
                s.capsule(kCentre - d, kCentre + d, 3);
            }
            break;
        }
        case 4:  // a signed paper
            s.poly({{66, 60}, {114, 60}, {128, 74}, {128, 132}, {66, 132}}, 3).cut();
            for (const float y : {80.0f, 94.0f, 108.0f}) s.rect(76, y, 118, y + 5, 2);
            s.add();
            break;
        case 5:  // a hammer
            s.rect(64, 58, 128, 84, 5).rect(58, 62, 70, 80, 3).capsule({96, 84}, {96, 134}, 7);
            break;
        case 6:  // a clock
            s.stroke(icon::arc(kCentre, 33, 0, 2 * kPi, 48), 4);
            s.capsule(kCentre, {96, 72}, 4).capsule(kCentre, {114, 104}, 4);
            break;
        case 7:  // a star
            s.poly(icon::star(kCentre, 40, 17), 3);
            break;
        default:  // the plain pin every player starts with
            s.stroke(icon::arc(kCentre, 17, 0, 2 * kPi, 32), 5);
            break;
    }
    return s;
}

}  // namespace

Image paintPin(int id) {
    Canvas canvas(kBadgeSize, kBadgeSize, 2);
    // Adding 8 before the second remainder keeps negative ids in 0..7: -3 gives 5. The quotient
    // shifts the hue, so ids sharing an icon differ in colour: id 3 has hue 341, id 11 has 364.
    const int kind = ((id % 8) + 8) % 8;
    const float hue = static_cast<float>(kind) * 47 + static_cast<float>(id / 8) * 23 + 200;
    const Shape rim = Shape().circle(kCentre, 84);
    const Shape enamel = Shape().circle(kCentre, 68);
    icon::paintRaised(canvas, rim, hex(0xFFE7A0), hex(0x9C6B1C), 0.5f);
    icon::paintRaised(canvas, enamel, hsv(hue, 0.55f, 0.75f), hsv(hue + 10, 0.7f, 0.38f), -0.35f);
    const Shape glyph = pinIcon(kind);
    icon::paintRaised(canvas, glyph, kIconColor, hex(0xC9C2B0), 0.4f);
    icon::shadowUnder(canvas, rim, 5, 8, 0.5f);
    return canvas.result();
}

Image paintStripe(int id) {
    Canvas canvas(kBadgeSize, kBadgeSize, 2);
    // One to five chevrons: id 0 or less gives one, 4 or more gives five. The hue uses the
    // unclamped id, so 5 and 6 still differ.
    const int chevrons = std::clamp(id, 0, 4) + 1;
    const float hue = 12 + static_cast<float>(id) * 61;
    Shape patch;
    patch.poly(icon::shield(kCentre, 70, 164), 14);
    icon::paintRaised(canvas, patch, hsv(hue, 0.4f, 0.5f), hsv(hue, 0.45f, 0.28f), 0.4f);
    // Chevrons stacked from the bottom, the edge stitched in gold.
    const float pitch = 20;
    // Centres the stack on y = 92: one chevron sits at 92, five run from 52 to 132.
    const float top = 92 - pitch * static_cast<float>(chevrons - 1) * 0.5f;
    for (int i = 0; i < chevrons; ++i) {
        const float y = top + pitch * static_cast<float>(i);
        const Shape band = Shape().stroke({{52, y + 6}, {96, y - 24}, {140, y + 6}}, 6);
        icon::paintRaised(canvas, band, hex(0xFFD36B), hex(0xC88A1E), 0.45f);
    }
    icon::shadowUnder(canvas, patch, 5, 8, 0.5f);
    return canvas.result();
}

}  // namespace artgen
