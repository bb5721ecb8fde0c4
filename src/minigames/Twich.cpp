#include "minigames/Twich.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
    planned = false;
}

namespace {

float WithinTurn(float degrees) {
    float wrapped = std::fmod(degrees, 360.f);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

// Sector 0 is centred on the pointer (90 degrees on the disc) at rest; `at` is an angle on the
// disc. Returns the sector's index and how far into it `at` lies.
std::pair<std::size_t, float> SectorAt(const std::vector<WheelSector>& sectors, float at) {
    float from = 90 - sectors[0].degrees / 2;
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        const float into = WithinTurn(at - from);
        if (into < sectors[i].degrees) return {i, into};
        from += sectors[i].degrees;
    }
    return {sectors.size() - 1, sectors.back().degrees};  // rounding at the last boundary
}

}  // namespace

std::string Twich::ColorAt(const std::vector<WheelSector>& sectors, float rotation) {
    if (sectors.empty()) return {};
    // Turning the disc counter-clockwise brings the point at 90 - rotation under the pointer.
    return sectors[SectorAt(sectors, 90 - rotation).first].color;
}

Twich::Stop Twich::PlanStop() {
    planned = true;
    elapsed = 0;
    origin = rect().rotation;
    startSpeed = std::max(scrollSpeed, 0.f);
    distance = velocity > 0 ? startSpeed * startSpeed / (2 * velocity) : 0;
    if (!sectors.empty()) {
        auto [index, into] = SectorAt(sectors, 90 - (origin + distance));
        const float width = sectors[index].degrees;
        const float kept = std::clamp(into, std::min(kEdgeMargin, width / 2),
                                      std::max(width - kEdgeMargin, width / 2));
        distance -= kept - into;  // further into the sector on the disc is less turn
    }
    stopColor = ColorAt(sectors, origin + distance);
    return {WithinTurn(origin + distance), stopColor};
}

void Twich::Update() {
    if (!twich) return;
    if (!planned) PlanStop();
    elapsed += static_cast<float>(services().time.deltaTime());
    // Slowing evenly from the start speed over the planned turn takes twice its plain time.
    const float stopTime = startSpeed > 0 ? 2 * std::abs(distance) / startSpeed : 0;
    const bool stopped = elapsed >= stopTime;
    const float left = stopped ? 0 : 1 - elapsed / stopTime;
    // Kept within one turn so that the angle keeps its precision over many spins.
    rect().rotation = WithinTurn(origin + distance * (1 - left * left));
    scrollSpeed = startSpeed * left;
    if (stopped) Settle();
}

void Twich::Settle() {
    const bool russian = IsRussian(services().prefs());
    const bool win = stake && !stopColor.empty() && stopColor == stake->colorName;
    float payout = 0;
    if (win) {
        payout = Payout(stopColor, stake->price);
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
    planned = false;
    stake.reset();
    if (rouletteTwich) {
        if (auto& shown = rouletteTwich->objAvtive[1]) shown->SetActive(true);
        if (auto& hidden = rouletteTwich->objAvtive[0]) hidden->SetActive(false);
    }
}

}  // namespace cr
