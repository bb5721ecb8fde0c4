#pragma once

#include <string_view>

#include "Finish.h"
#include "Image.h"

namespace artgen {

constexpr int kCaseWidth = 320;
constexpr int kCaseHeight = 240;

// A hard weapon case with a plate on the front wearing the finish of a skin inside. The shell's
// hue steps round the colour wheel with the case's place in the list, so neighbours differ;
// gilded cases (those locked behind a level) get gold fittings.
Image paintCase(std::string_view name, int index, bool gilded, const Finish& plate);

// The program's icon: a gilded case, centred on a transparent square of `size` pixels (a
// divisor of 384, the size it is drawn at).
Image paintAppIcon(const Finish& plate, int size);

}  // namespace artgen
