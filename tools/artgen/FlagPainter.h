#pragma once

#include <string_view>

#include "Image.h"

namespace artgen {

constexpr int kFlagWidth = 120;
constexpr int kFlagHeight = 80;

// The flag of a language of the game: "ru" or "en".
Image paintFlag(std::string_view language);

}  // namespace artgen
