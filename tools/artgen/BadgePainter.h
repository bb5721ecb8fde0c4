#pragma once

#include "Image.h"

namespace artgen {

constexpr int kBadgeSize = 192;

// A round enamel pin; its icon and colours follow the id.
Image paintPin(int id);
// A cloth patch with id + 1 chevrons (at most five).
Image paintStripe(int id);

}  // namespace artgen
