#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "minigames/MiniGamesContent.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class Arrow;
class RouletteTwich;
class Text;

// The roulette disc: turns while a spin runs, slowing at a constant rate, and settles the bet
// in the frame its speed reaches zero, on the colour under the pointer there. Where it stops is
// worked out as the spin starts (PlanStop), so the outcome can be recorded before the disc
// turns; every frame places the disc by the time elapsed, so it ends exactly there.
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

    // A stop closer than this (degrees) to the line between two sectors moves off it, on the
    // side it falls, so the pointer always stands in one sector and each colour keeps its share.
    static constexpr float kEdgeMargin = 1;
    // Where the motion drawn ends from the disc's angle now: the disc's angle there (within one
    // turn) and the colour under the pointer.
    struct Stop {
        float rotation = 0;
        std::string color;
    };
    Stop PlanStop();
    // The colour of `sectors` under the pointer with the disc turned to `rotation` degrees
    // counter-clockwise (sector 0 is centred under the pointer at 0); empty for no sectors.
    static std::string ColorAt(const std::vector<WheelSector>& sectors, float rotation);

    Ref<Arrow> arrow;
    Ref<RouletteTwich> rouletteTwich;
    bool twich = false;                   // a spin is running
    std::array<Ref<Text>, 2> WinEndLose;  // the headline and the credited amount
    float scrollSpeed = 400;              // degrees per second
    float velocity = 25;                  // degrees per second per second
    std::optional<Stake> stake;
    std::vector<WheelSector> sectors;  // the disc's, in order from sector 0

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Settle();

    // The spin's plan: where it started, how fast, how far it turns, and the colour there.
    bool planned = false;
    float origin = 0;
    float startSpeed = 0;
    float distance = 0;
    float elapsed = 0;
    std::string stopColor;
};

}  // namespace cr
