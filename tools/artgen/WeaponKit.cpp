/*
 * Builds common weapon parts out of rectangles, polygons, strokes and circles, in design units
 * where y grows downward. Most functions append parts to the model, and since parts lie back to
 * front, the order of calls decides what covers what. The slot and hole helpers add no part but
 * cut into a shape the caller passes in. A shape reference obtained from the model points into its
 * growing vector, so work on it has to end before the next part is requested.
 */
#include "WeaponKit.h"

#include <vector>

namespace artgen::kit {

void barrel(WeaponModel& m, float x0, float x1, float y, float radius, Material mat) {
    m.part(mat).rect(x0, y - radius, x1, y + radius, radius * 0.3f);
}

void suppressor(WeaponModel& m, float x0, float x1, float y, float radius) {
    m.part(Material::Dark).rect(x0, y - radius, x1, y + radius, radius * 0.45f);
    // Four bands stand at the inner fifths: from 0 to 100 they are centred on 20, 40, 60 and 80.
    // Their width stays 2.4 units whatever the length, and 0.98 of the radius keeps them inside
    // the body's outline.
    const float step = (x1 - x0) / 5;
    for (int i = 1; i < 5; ++i) {
        const float x = x0 + step * static_cast<float>(i);
        m.part(Material::Metal).rect(x - 1.2f, y - radius * 0.98f, x + 1.2f, y + radius * 0.98f);
    }
    m.part(Material::Metal).rect(x1 - radius * 0.35f, y - radius, x1, y + radius, radius * 0.3f);
}

void muzzleBrake(WeaponModel& m, float x0, float x1, float y, float radius) {
    Shape& s = m.part(Material::Dark).rect(x0, y - radius, x1, y + radius, radius * 0.3f);
    // On a brake from 0 to 100 the row runs from 20 to 85, which leaves solid metal at both ends.
    slots(s, x0 + (x1 - x0) * 0.2f, x1 - (x1 - x0) * 0.15f, y - radius * 0.55f, y + radius * 0.1f,
          3);
}

void scope(WeaponModel& m, float x0, float x1, float y, float radius, float mountY) {
    const float len = x1 - x0;
    const float mid0 = x0 + len * 0.3f;
    const float mid1 = x0 + len * 0.68f;
    // The mounts come first so that the tube covers their upper ends, which start on its axis.
    // They are centred at 34% and 64% of the length.
    for (const float mx : {mid0 + len * 0.04f, mid1 - len * 0.04f}) {
        m.part(Material::Dark).rect(mx - radius * 0.6f, y, mx + radius * 0.6f, mountY, 2);
    }
    Shape& body = m.part(Material::Dark);
    body.rect(x0 + len * 0.16f, y - radius * 0.62f, x1 - len * 0.2f, y + radius * 0.62f,
              radius * 0.3f);
    // Both bells reach 2% of the length into the tube, so the three outlines join into one shape
    // without a gap.
    body.poly({{x0, y - radius * 0.85f},
               {x0 + len * 0.18f, y - radius * 0.6f},
               {x0 + len * 0.18f, y + radius * 0.6f},
               {x0, y + radius * 0.85f}},
              2);
    body.poly({{x1 - len * 0.22f, y - radius * 0.6f},
               {x1 - len * 0.06f, y - radius * 1.15f},
               {x1, y - radius * 1.15f},
               {x1, y + radius * 1.15f},
               {x1 - len * 0.06f, y + radius * 1.15f},
               {x1 - len * 0.22f, y + radius * 0.6f}},
              2);
    m.part(Material::Accent).rect(x0 + len * 0.44f, y - radius * 1.35f, x0 + len * 0.54f, y, 2);
    m.part(Material::Accent)
        .rect(x0 + len * 0.2f, y - radius * 0.62f, x0 + len * 0.26f, y + radius * 0.62f, 1);
    m.part(Material::Metal)
        .rect(x1 - len * 0.03f, y - radius * 1.05f, x1 + len * 0.01f, y + radius * 1.05f, 1.5f);
}

void grip(WeaponModel& m, float x, float y, float width, float length, float slant, Material mat) {
    // Front strap bellies out a little, the back rises into a short tang over the hand.
    auto outline = [&](float inset, float top) {
        // The inset narrows both sides and lifts the bottom, while top lowers only the upper edge.
        // Shifting gx by the slant already covered at that depth keeps the panel parallel to the
        // grip. With width 40, length 100 and slant 20, the inner panel has inset 6.4 and top 14,
        // so it starts at x + 3.6 and is 27.2 wide.
        const float w = width - inset * 2;
        const float l = length - inset - top;
        const float gx = x + inset - slant * top / length;
        const float gy = y + top;
        const float s = slant * l / length;
        return std::vector<Vec2>{{gx + w, gy},
                                 {gx + w - s * 0.45f + w * 0.06f, gy + l * 0.45f},
                                 {gx + w - s, gy + l},
                                 {gx - s, gy + l},
                                 {gx - s * 0.55f - w * 0.05f, gy + l * 0.5f},
                                 {gx - w * 0.16f, gy + l * 0.05f},
                                 {gx - w * 0.1f, gy - l * 0.02f}};
    };
    // A grip-coloured backing would merge with the panel laid over it, so that case switches to
    // the dark material.
    m.part(mat == Material::Grip ? Material::Dark : mat).poly(outline(0, 0), width * 0.1f);
    m.part(Material::Grip).poly(outline(width * 0.16f, length * 0.14f), width * 0.08f);
    m.part(Material::Dark)
        .rect(x - slant - width * 0.04f, y + length - width * 0.12f,
              x + width - slant + width * 0.04f, y + length + width * 0.06f, width * 0.05f);
}

void triggerGuard(WeaponModel& m, float x0, float x1, float y0, float y1, float thick,
                  Material mat) {
    m.part(mat)
        .rect(x0, y0 - thick, x1, y1, (y1 - y0) * 0.45f)
        .cut()
        .rect(x0 + thick, y0 - thick * 2, x1 - thick, y1 - thick, (y1 - y0 - thick) * 0.4f);
}

void trigger(WeaponModel& m, float x, float y, float length) {
    m.part(Material::Metal)
        .stroke({{x, y}, {x + length * 0.12f, y + length * 0.5f}, {x - length * 0.05f, y + length}},
                length * 0.09f);
}

void magazine(WeaponModel& m, float x0, float x1, float y, float length, float bend, Material mat) {
    std::vector<Vec2> back;
    std::vector<Vec2> front;
    const int steps = 8;
    const float width = x1 - x0;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        // The bend grows with the square of t, so the magazine leaves the weapon straight and
        // curves mostly near its foot. With bend 20, width 30 and length 100, the front foot ends
        // at x1 + 22.4 and y + 95, the back foot at x0 + 22.52 and y + 100, which tilts the base.
        const float dx = bend * t * t;
        const float widen = width * 0.08f * t;
        back.push_back({x0 + dx - widen * 0.2f + bend * 0.15f * t, y + length * t});
        front.push_back({x1 + dx + widen, y + length * t - bend * 0.25f * t});
    }
    std::vector<Vec2> outline = front;
    // The front edge runs down and the back edge is appended in reverse, so the loop closes
    // without crossing itself.
    outline.insert(outline.end(), back.rbegin(), back.rend());
    m.part(mat).poly(outline, width * 0.06f);
    const Vec2 base = back.back();
    const Vec2 tip = front.back();
    m.part(Material::Dark).stroke({base, tip}, width * 0.07f);
}

void rail(WeaponModel& m, float x0, float x1, float y, float height) {
    Shape& s = m.part(Material::Dark).rect(x0, y - height, x1, y, 1.5f);
    // The height must be above zero, because the loop advances by this pitch. With height 10 on a
    // rail from 0 to 100, six notches start at 9.6, 25.6 and so on up to 89.6.
    const float pitch = height * 1.6f;
    s.cut();
    for (float x = x0 + pitch * 0.6f; x < x1 - pitch * 0.4f; x += pitch) {
        // Each notch starts above the rail's top and stops at 45% of its height, which leaves a
        // strip that holds the teeth together.
        s.rect(x, y - height * 1.2f, x + pitch * 0.45f, y - height * 0.45f);
    }
}

void post(WeaponModel& m, float x, float y, float width, float height) {
    // The width counts from the centre to one side of the foot, so the foot is twice as wide as
    // the top.
    m.part(Material::Dark)
        .poly({{x - width, y},
               {x + width, y},
               {x + width * 0.5f, y - height},
               {x - width * 0.5f, y - height}},
              0.8f);
}

void slots(Shape& s, float x0, float x1, float y0, float y1, int count) {
    s.cut();
    const float pitch = (x1 - x0) / static_cast<float>(count);
    const float w = pitch * 0.45f;
    for (int i = 0; i < count; ++i) {
        // Each slot sits in the middle of its own share of the row, so half a pitch stays free at
        // either end of the centres.
        const float cx = x0 + pitch * (static_cast<float>(i) + 0.5f);
        s.rect(cx - w / 2, y0, cx + w / 2, y1, w * 0.5f);
    }
    // Switching back to adding lets the caller go on building the same shape.
    s.add();
}

void holes(Shape& s, float x0, float x1, float y, float radius, int count) {
    s.cut();
    // The first and last holes are centred exactly on x0 and x1, unlike slots. A single hole sits
    // on x0, and the test avoids dividing by zero.
    const float pitch = count > 1 ? (x1 - x0) / static_cast<float>(count - 1) : 0;
    for (int i = 0; i < count; ++i) s.circle({x0 + pitch * static_cast<float>(i), y}, radius);
    s.add();
}

}  // namespace artgen::kit
