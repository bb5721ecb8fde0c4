#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class GameObject;
class Image;
class Items;
class Text;

// A card of the craft targets: shows its skin and makes it the target when pressed.
class Craft : public Component {
public:
    // Shows this skin on the crafting panel and makes it the craft's target.
    void Gocrafting();

    int itemsIdCrafting = 0;
    Ref<Text> nameSkins;
    Ref<Image> itemsCraftingImage;
    Ref<Image> colorSkins;
    Ref<Text> itemsCraftingText;
    // "PanelCrafting"; its "Items/ItemsImage" shows the target, with the children "Skins" and
    // "NameSkins".
    Ref<GameObject> panelCrafting;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Ref<Items> item;
};

}  // namespace cr
