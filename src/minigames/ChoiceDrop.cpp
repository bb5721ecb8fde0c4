/*
 * Has the roulette fill the bet list when it is enabled, destroys the cards when it is disabled,
 * and passes a pressed card on to the roulette as the bet.
 */
#include "minigames/ChoiceDrop.h"

#include "items/Drop.h"
#include "minigames/MiniGamesLookup.h"
#include "minigames/Roulette.h"
#include "platform/Scene.h"

namespace cr {

void ChoiceDrop::Awake() {
    rouletteScript = Roulette::Find(scene());
}

void ChoiceDrop::CardAction(GameObject& card) {
    Scene& scene = card.scene();
    // Inside this class plain Drop names the method, so the card class needs its namespace.
    cr::Drop::PlayClick(scene);
    if (auto* choice =
            FindScreen<ChoiceDrop>(scene, "Canvas/Center/MiniGamesRoulette/Choice/ChoiceDrop"))
        choice->Drop(card);
}

void ChoiceDrop::Drop(GameObject& drop) {
    if (rouletteScript) rouletteScript->ChooseDrop(drop);
}

void ChoiceDrop::OnEnable() {
    if (rouletteScript) rouletteScript->LoadInventory();
}

void ChoiceDrop::OnDisable() {
    GameObject* content = gameObject().Find("Viewport/Content");
    if (!content) return;
    for (auto& card : content->children()) scene().Destroy(card);
    content->rect().sizeDelta = {0, 240};
}

}  // namespace cr
