#pragma once

#include <algorithm>

#include "platform/Math.h"

namespace cr {

// The parts of a slider inside its rectangle (local units): a bar across the middle, inset by
// half the handle at both ends so the handle never leaves the rectangle. Drawing and dragging
// share it, so the handle sits where the pointer is.
struct SliderShape {
    Rect track;
    float handleDiameter = 0;

    static SliderShape Of(const Rect& r) {
        SliderShape s;
        s.handleDiameter = std::min(r.h, r.w / 2);
        float thickness = std::max(6.f, r.h * 0.28f);
        float inset = s.handleDiameter / 2;
        s.track = {r.x + inset, r.y + (r.h - thickness) / 2, std::max(0.f, r.w - 2 * inset),
                   thickness};
        return s;
    }
    float HandleX(float normalized) const { return track.x + track.w * normalized; }
    // The value 0..1 under a local x.
    float Normalized(float x) const {
        return track.w <= 0 ? 0 : std::clamp((x - track.x) / track.w, 0.f, 1.f);
    }
};

// A switch: a pill 1.75 times as wide as high, as large as fits and centred in the rectangle.
struct ToggleShape {
    Rect pill;
    static ToggleShape Of(const Rect& r) {
        float h = std::min(r.h, r.w / 1.75f), w = h * 1.75f;
        return {{r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h}};
    }
    Rect Knob(bool on) const {
        float inset = pill.h * 0.12f, d = pill.h - 2 * inset;
        float x = on ? pill.x + pill.w - inset - d : pill.x + inset;
        return {x, pill.y + inset, d, d};
    }
};

}  // namespace cr
