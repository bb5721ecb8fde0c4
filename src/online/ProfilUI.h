#pragma once

#include "platform/Handle.h"

namespace cr {

class Slider;
class Text;

// The widgets of the own profile that `Connector` fills from the logged-in player's record.
struct ProfilUI {
    Ref<Text> nickname;
    Ref<Slider> sliderLvl;
    Ref<Text> lvlText;
    Ref<Text> xpText;
};

}  // namespace cr
