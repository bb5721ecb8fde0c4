#pragma once

#include <algorithm>

#include "platform/Math.h"
#include "platform/Scene.h"

namespace cr {

// Where the 1080 × 1920 canvas (y up) lands in the window's pixels (y down): scaled to fit and
// centred, with bars on the sides that do not match the portrait shape.
struct CanvasView {
    float scale = 0.5f;  // pixels per layout unit
    float offsetX = 0, offsetY = 0;

    static CanvasView Fit(int pixelWidth, int pixelHeight) {
        const Vec2 canvas = Scene::kCanvasSize;
        CanvasView v;
        v.scale = std::max(0.01f, std::min(static_cast<float>(pixelWidth) / canvas.x,
                                           static_cast<float>(pixelHeight) / canvas.y));
        v.offsetX = (static_cast<float>(pixelWidth) - canvas.x * v.scale) / 2;
        v.offsetY = (static_cast<float>(pixelHeight) - canvas.y * v.scale) / 2;
        return v;
    }
    Vec2 ToPixels(Vec2 canvas) const {
        return {offsetX + canvas.x * scale, offsetY + (Scene::kCanvasSize.y - canvas.y) * scale};
    }
    Vec2 ToCanvas(Vec2 pixels) const {
        return {(pixels.x - offsetX) / scale, Scene::kCanvasSize.y - (pixels.y - offsetY) / scale};
    }
};

}  // namespace cr
