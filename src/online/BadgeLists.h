#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/models/Requirements.h"

namespace cr {

// One pin known to the game. The cells of the badge grid share the entry with the list, so the
// unlock flag and the requirement text set on it are what the cell shows.
struct GPin {
    std::string textRequirement;
    int idPin = 0;
    std::string spritePin;
    bool OpenPin = false;
};

// One stripe known to the game, as GPin.
struct GStripe {
    std::string textRequirement;
    int idStripe = 0;
    std::string spriteStripe;
    bool OpenStripe = false;
};

using PinList = std::vector<std::shared_ptr<GPin>>;
using StripeList = std::vector<std::shared_ptr<GStripe>>;

// What a locked badge says unlocks it; none for DefaultNull and kinds the game does not know.
std::optional<std::string> RequirementText(Requirements requirement, int quantity);

// Reads the badge book (content/badges.json): the pins and stripes in grid order, each with its
// picture of the art folder. Returns an error text naming the file, or empty.
std::string LoadBadgeLists(const std::string& path, PinList& pins, StripeList& stripes);

}  // namespace cr
