#pragma once

#include "platform/Handle.h"

namespace cr {

class Image;
class Slider;
class Text;

// The widgets of the small profile card: name, level, experience bar and pin.
struct SmallProfilUI {
    Ref<Text> nickname;
    Ref<Slider> sliderLvl;
    Ref<Text> lvlText;
    Ref<Text> xpText;
    Ref<Image> pin;
};

// The widgets of a full profile: the card's, the stripe and the statistics. The own profile and
// another player's profile from the chat are filled the same way.
struct ProfilUI : SmallProfilUI {
    Ref<Image> stripe;
    Ref<Text> openCases;
    Ref<Text> bettingRoulette;
    Ref<Text> createdContracts;
    Ref<Text> createdCase;
    Ref<Text> timeInGame;
    Ref<Text> achievementsReceived;
};

}  // namespace cr
