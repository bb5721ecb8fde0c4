#pragma once

#include <span>

#include "Image.h"

namespace artgen {

constexpr int kUiIconSize = 128;

// A picture of the interface, written as ui/<name>.png.
struct UiIcon {
    const char* name;
    Image (*paint)();
};

// The bottom bar's section icons, white on transparent because the game tints them, and the
// coin beside the balance, shown in its own colours.
std::span<const UiIcon> uiIcons();

}  // namespace artgen
