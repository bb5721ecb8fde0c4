#pragma once

#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class Button;
class Connector;
class GameObject;
class Roulette;
class Twich;

// The wheel screen's spin button: takes the bet skin out of the inventory, starts the wheel and
// reports the bet. The buttons it locks stay locked until the roulette is closed.
class RouletteTwich : public Component {
public:
    // The spin button. Refused while a spin is still running (a spin left paused by closing the
    // roulette), so that no second skin is taken for one wheel.
    void Twich();
    void InteractableBttn(bool valve);

    Ref<Connector> profil;
    Ref<Roulette> rouletteScript;
    std::vector<Ref<Button>> interactableBttn;
    // 0: shown when closed, hidden at the stop; 1: the reverse; 2, 3: hidden when closed.
    std::array<Ref<GameObject>, 4> objAvtive;
    Ref<cr::Twich> twich;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace cr
