#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class GameObject;
class Roulette;

// The bet list, the scroll view "ChoiceDrop" of the roulette's "Choice": filled from the
// inventory while shown and emptied when hidden; a card pressed in it becomes the bet.
class ChoiceDrop : public Component {
public:
    // The card action of a bet list card: the click sound, then the card is chosen.
    static void CardAction(GameObject& card);

    // Marks `drop` as the chosen skin, unmarking the one before.
    void Drop(GameObject& drop);

    Ref<Roulette> rouletteScript;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace cr
