#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

namespace cr {

class Items;

// One colour of the roulette: its name is the name of its sectors and of its bet button.
struct WheelColor {
    std::string name;  // "ColorGreen" is the green one that pays 100 times
    std::string ru, en;
    Color tint;
};

struct WheelSector {
    std::string color;
    float degrees = 0;
};

// The disc of the roulette, authored in content/roulette.json: the colours and the sectors in
// counter-clockwise order from the top, which together make one full turn.
struct WheelLayout {
    std::vector<WheelColor> colors;
    std::vector<WheelSector> sectors;

    const WheelColor* Find(const std::string& name) const;
    // The part of the turn that a colour's sectors cover: its chance to stop under the pointer.
    float Share(const std::string& color) const;
};

// Reads the wheel; returns an error text naming the file and what is wrong, or empty. The
// sectors must cover exactly one turn and name known colours, one of them "ColorGreen".
std::string LoadWheelLayout(const std::string& path, WheelLayout& wheel);

// Reads the catalogue ids of the skins craft offers (content/craft.json); every id must name a
// skin of `items`. Returns an error text, or empty.
std::string LoadCraftTargets(const std::string& path, const Items& items,
                             std::vector<int>& targets);

}  // namespace cr
