#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace cr {

// A picture or a plain coloured panel. `sprite` names a picture of the art folder
// ("skins/ak47_ember_tide"); empty draws a filled (rounded) rectangle in `color`.
class Image : public Component {
public:
    std::string sprite;
    Color color{1, 1, 1, 1};
    float cornerRadius = 0;
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;
    bool preserveAspect = true;
    // Horizontal fill from the left, 0..1: progress bars.
    float fillAmount = 1;
    // Blocks clicks to what lies behind it (modal dimmers, panels).
    bool raycastTarget = false;

    Image() = default;
    explicit Image(Color c, float radius = 0) : color(c), cornerRadius(radius) {}
    explicit Image(std::string spriteName) : sprite(std::move(spriteName)) {}
};

}  // namespace cr
