#pragma once

#include "platform/Handle.h"
#include "platform/Template.h"

namespace cr {

class GameObject;
class Image;
class Items;
class Text;

// The widgets of a mini-game's result panel, set in the scene.
struct WinDrop {
    Ref<GameObject> PanelWinDrop;
    Template DropWinSprite;  // the result picture, made anew for every result
    Ref<GameObject> SpawnPointDropWinSprite;
    Ref<Image> DropWinSpriteColor;  // takes the result's rarity colour
    Ref<Text> DropWinPricent;
    Ref<Text> nameSkinsText;

    // Shows catalogue entry `idItems`: a new picture 50 below the spawn point, the rarity
    // colour (a skin without one leaves the tint as it is), the name and the price.
    void Show(const Items& items, int idItems) const;
};

}  // namespace cr
