#pragma once

#include "platform/Component.h"

namespace cr {

// Draws its object and everything under it once into a picture, and the picture after that,
// until something in it changes; moving, turning or scaling the object itself is no change.
// For a subtree of many still parts that turns as a whole (a wheel of sectors), where drawing
// the parts again every frame would cost many times copying one picture.
class CachedLayer : public Component {};

}  // namespace cr
