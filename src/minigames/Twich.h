#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class Arrow;
class RouletteTwich;
class Text;

// The roulette disc: turns while a spin runs, slowing at a constant rate, and settles the bet
// in the frame its speed reaches zero, on the sector that entered the pointer last.
class Twich : public Component {
public:
    // What a spin is played for, taken when the spin starts so that leaving the roulette and
    // choosing again while the disc is paused changes neither the colour nor the stake.
    struct Stake {
        std::string colorName;  // the chosen colour object's name, e.g. "ColorGreen"
        float price = 0;        // the bet skin's catalogue price
    };

    // Starts a spin for `stake`; the spin button calls it once the skin has been taken. Ignored
    // while a spin runs, whose stake stays.
    void Spin(Stake stake);
    // Coins a winning stop pays: 100 times the price on green, 2 times on any other colour.
    static float Payout(const std::string& stopColor, float price);

    Ref<Arrow> arrow;
    Ref<RouletteTwich> rouletteTwich;
    bool twich = false;                   // a spin is running
    std::array<Ref<Text>, 2> WinEndLose;  // the headline and the credited amount
    float scrollSpeed = 400;              // degrees per second
    float velocity = 25;                  // degrees per second per second
    std::optional<Stake> stake;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Settle();
};

}  // namespace cr
