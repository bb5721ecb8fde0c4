/*
 * Passes a pressed colour to the roulette found on waking; without a roulette the press does
 * nothing.
 */
#include "minigames/ChoiceColor.h"

#include "minigames/Roulette.h"
#include "platform/Scene.h"

namespace cr {

void ChoiceColor::Awake() {
    rouletteScript = Roulette::Find(scene());
}

void ChoiceColor::Color(GameObject& chosen) {
    if (rouletteScript) Roulette::Choose(rouletteScript->choiceColor, chosen);
}

}  // namespace cr
