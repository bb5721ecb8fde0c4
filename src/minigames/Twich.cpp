#include "minigames/Twich.h"

#include <cmath>

#include "items/Inventory.h"
#include "items/LuckLedger.h"
#include "minigames/Arrow.h"
#include "minigames/MiniGamesLookup.h"
#include "minigames/RouletteTwich.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"
#include "ui/NumberText.h"

namespace cr {

void Twich::Spin(Stake spinStake) {
    if (twich) return;
    stake = std::move(spinStake);
    twich = true;
}

float Twich::Payout(const std::string& stopColor, float price) {
    const float multiplier = stopColor == "ColorGreen" ? 100.f : 2.f;
    return multiplier * price;
}

// A spin left under way keeps its motion, so coming back cannot change how it ends.
void Twich::OnEnable() {
    if (twich) return;
    auto& random = services().random;
    velocity = static_cast<float>(random.Range(30, 79));
    scrollSpeed = static_cast<float>(random.Range(350, 499));
}

void Twich::Update() {
    if (!twich) return;
    const auto dt = static_cast<float>(services().time.deltaTime());
    // Kept within one turn so that the angle keeps its precision over many spins.
    rect().rotation = std::fmod(rect().rotation + scrollSpeed * dt, 360.f);
    const float step = velocity * dt;
    scrollSpeed = scrollSpeed <= step ? 0.f : scrollSpeed - step;
    if (scrollSpeed == 0) Settle();
}

void Twich::Settle() {
    const bool russian = IsRussian(services().prefs());
    GameObject* stop = arrow ? arrow->color.get() : nullptr;
    // No sector recorded (the pointer found none) counts as a stop on no colour: a loss.
    const bool win = stake && stop && stop->name() == stake->colorName;
    float payout = 0;
    if (win) {
        payout = Payout(stop->name(), stake->price);
        const Color green{0, 1, 0, 1};
        if (auto* headline = WinEndLose[0].get()) {
            headline->gameObject().SetActive(true);
            headline->SetText(russian ? "вы выиграли" : "you win");
            headline->color = green;
        }
        if (auto* amount = WinEndLose[1].get()) {
            amount->gameObject().SetActive(true);
            amount->SetText((russian ? "вам зачислено " : "you enrolled ") + MoneyText(payout));
            amount->color = green;
        }
    } else if (auto* headline = WinEndLose[0].get()) {
        headline->gameObject().SetActive(true);
        headline->SetText(russian ? "вы проиграли" : "you lost");
        headline->color = {1, 0, 0, 1};
    }
    // The win, or nothing, settles the spin's record.
    PlayerChange settled = MakeChange("roulette", {}, {}, payout);
    if (Inventory* inventory = FindInventory(scene()))
        inventory->SettleRoll(settled);
    else
        services().log.Error("roulette: no inventory store, the spin was not settled");
    if (stake) RecordPlay(scene(), LuckLedger::kRoulette, stake->price, payout);
    twich = false;
    stake.reset();
    if (rouletteTwich) {
        if (auto& shown = rouletteTwich->objAvtive[1]) shown->SetActive(true);
        if (auto& hidden = rouletteTwich->objAvtive[0]) hidden->SetActive(false);
    }
}

}  // namespace cr
