#pragma once

#include "platform/Handle.h"
#include "platform/Template.h"

namespace cr {

class GameObject;
class Image;

// The frame a won or chosen skin is shown in (the selling window, the mini-games' results).
struct PrizeFrame {
    Ref<Image> rarityColor;      // the frame itself, in the skin's rarity colour
    Ref<GameObject> spawnPoint;  // the picture is made under it, and cleared when it is hidden
    Template picture;            // the picture, made anew for every skin
};

// Builds the frame's look inside `frame` (placed by the caller, 640 × 460).
PrizeFrame BuildPrizeFrame(GameObject& frame);

}  // namespace cr
