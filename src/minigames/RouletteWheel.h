#pragma once

#include "platform/Math.h"

namespace cr {

class Arrow;
class GameObject;
class Twich;
struct WheelLayout;

struct RouletteWheel {
    GameObject* disc = nullptr;
    Twich* twich = nullptr;
    Arrow* arrow = nullptr;
};

// The disc with one turning sector per entry of `wheel` (each named after its colour, with a
// wedge-shaped trigger area and its picture) and, above it at the top, the fixed pointer with its
// trigger area and tick sound. Sector 0 is centred under the pointer when the disc is at rest.
RouletteWheel BuildRouletteWheel(GameObject& parent, const WheelLayout& wheel, Vec2 centre,
                                 float radius);

}  // namespace cr
