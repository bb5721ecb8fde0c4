#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class Image;
class Scene;
class Text;

// An item card: every card, strip cell and list entry that shows a skin. The card's own image
// is its rarity-coloured background; picker cards also have a child "True" that is active
// while the card is selected.
class Drop : public Component {
public:
    // Shows a skin: the picture (a sprite name) and the name label.
    void SpawnDrop(const std::string& img, const std::string& name);
    // The sell action of the main inventory view: the click sound, then the selling window.
    void Sell();

    // The shared click sound of every card action, on "CategoriesSystems".
    static void PlayClick(Scene& scene);

    int idSaveItems = 0;  // saved id of the inventory entry shown; 0 when it shows none
    int idItems = 0;
    Ref<Image> spriteImg;
    Ref<Text> textName;
    std::string itemsGroupName;  // strip cells: the roll group the cell was drawn from
    // The price label, on cards that show one.
    Ref<Text> textPricent;
};

}  // namespace cr
