/*
 * Connects an item card with the systems that serve it, which are looked up by object name at each
 * click. Sell passes the card's object to the inventory on "Camera", which reads the ids and
 * picture from its Drop.
 */
#include "items/Drop.h"

#include "items/Inventory.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/AudioSource.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace cr {

void Drop::SpawnDrop(const std::string& img, const std::string& name) {
    if (spriteImg) spriteImg->sprite = img;
    if (textName) textName->SetText(name);
}

void Drop::PlayClick(Scene& scene) {
    GameObject* systems = scene.Find("CategoriesSystems");
    // Without the object or its sound the click is silent and the card's action still goes on.
    if (auto* click = systems ? systems->GetComponent<AudioSource>() : nullptr) click->Play();
}

void Drop::Sell() {
    PlayClick(scene());
    GameObject* camera = scene().Find("Camera");
    auto* inventory = camera ? camera->GetComponent<Inventory>() : nullptr;
    if (!inventory) {
        services().log.Error("card " + gameObject().Path() + ": no inventory store on \"Camera\"");
        return;
    }
    inventory->WindowsSilling(gameObject());
}

}  // namespace cr
