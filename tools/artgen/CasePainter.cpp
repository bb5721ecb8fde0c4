/*
 * Builds a weapon case from layered shapes, back to front: handle, shell, seam, ribs, fittings,
 * then the plate showing a skin's finish. No transform is set, so the coordinates are output
 * pixels of the finished picture. The shadow comes last because it is slid under everything
 * already drawn. The icon reuses the same painting on a larger square.
 */
#include "CasePainter.h"

#include "IconKit.h"
#include "Noise.h"

namespace artgen {

Image paintCase(std::string_view name, int index, bool gilded, const Finish& plate) {
    Canvas canvas(kCaseWidth, kCaseHeight, 2);
    // The name alone seeds the small variations. Adding or reordering draws here changes the
    // colours of existing cases.
    Rng rng(hashText(name));
    // Steps of the golden angle keep nearby indexes far apart in hue: before the random shift, 0
    // gives 200, 1 gives 337.5 and 2 gives 475, which hsv wraps to 115.
    const float hue = 200 + 137.5f * static_cast<float>(index) + rng.uniform(-8, 8);
    const float sat = rng.uniform(0.35f, 0.7f);
    const Color shellTop = hsv(hue, sat, 0.7f);
    const Color shellBottom = hsv(hue + 8, sat + 0.1f, 0.36f);
    const Color trim = hsv(hue, sat * 0.5f, 0.2f);
    // Level-locked cases wear gold fittings.
    const Color metalTop = gilded ? hex(0xFFE08A) : hex(0xE4E8EE);
    const Color metalBottom = gilded ? hex(0xA8741A) : hex(0x7D848F);

    Shape body;
    body.rect(28, 68, 292, 214, 22);
    Shape handle;
    handle.rect(118, 38, 202, 78, 16).cut().rect(134, 52, 186, 90, 8);

    icon::paintRaised(canvas, handle, hsv(hue, sat * 0.3f, 0.55f), hsv(hue, sat * 0.4f, 0.3f));
    icon::paintRaised(canvas, body, shellTop, shellBottom, 0.45f);
    // The seam between lid and tray, and two ribs that wrap round the shell.
    canvas.fill(Shape().rect(28, 110, 292, 117), withAlpha(trim, 0.9f));
    for (const float x : {62.0f, 246.0f}) {
        icon::paintRaised(canvas, Shape().rect(x, 68, x + 12, 214, 5), scaled(shellTop, 1.15f),
                          scaled(shellBottom, 1.1f));
    }
    for (const float x : {92.0f, 210.0f}) {
        icon::paintRaised(canvas, Shape().rect(x, 100, x + 18, 128, 4), metalTop, metalBottom,
                          0.5f);
    }

    // The plate: the best skin's finish in a metal frame, gold when that skin is red or amber.
    const bool gold = plate.rarity >= 4;
    Shape frame;
    frame.rect(112, 130, 208, 196, 12);
    icon::paintRaised(canvas, frame, gold ? hex(0xFFE08A) : metalTop,
                      gold ? hex(0xA8741A) : metalBottom, 0.5f);
    const Shape inner = Shape().rect(118, 136, 202, 190, 8);
    const float height = static_cast<float>(kCaseHeight);
    canvas.paint(canvas.sample(inner, 2), [&](const Fragment& f) {
        // The finish is mapped by canvas position, with 240 pixels spanning 1.6 units, so the 84
        // pixel wide plate shows 0.56 of a unit.
        const Color c = plate.at(f.pixel * (1.6f / height));
        // Darkens the rim to three quarters brightness and fades back to full 3 pixels inside.
        return scaled(c, 1 - 0.25f * (1 - smoothstep(0.0f, 3.0f, -f.d)));
    });
    icon::shadowUnder(canvas, body, 6, 9, 0.45f);
    return canvas.result();
}

Image paintAppIcon(const Finish& plate, int size) {
    constexpr int kDrawn = 384;
    Image icon(kDrawn, kDrawn);
    icon.paste(paintCase("caseroll", 0, true, plate), (kDrawn - kCaseWidth) / 2,
               (kDrawn - kCaseHeight) / 2);
    return size == kDrawn ? icon : icon.downscaled(kDrawn / size);
}

}  // namespace artgen
