// Connector: statistics reports, the time-in-game clock and the level-up notice.
#include "items/Coins.h"
#include "online/Connector.h"
#include "online/models/ProfilMach.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/widgets/Text.h"
#include "ui/NumberText.h"

namespace cr {

// Does nothing until there is a player record, because a report needs an owner. The argument is a
// copy, so callers fill in only what changed and the player's id is stamped here before sending.
void Connector::SetStatistick(cr::Update update) {
    if (!myDateInfo) return;
    update.IdUser = myDateInfo->Id;
    SendToHub("UpdateInfo", update.ToJson());
    // With the badges open, this makes the same switch as their Back button: statistics shown, the
    // two buttons swapped, the title reset.
    if (panelSetting && panelSetting->activeSelf()) {
        panelSetting->SetActive(false);
        if (panelStatistic) panelStatistic->SetActive(true);
        if (buttonBackProfil) buttonBackProfil->SetActive(true);
        if (buttonBackSetting) buttonBackSetting->SetActive(false);
        if (textSettingAndStatistic) textSettingAndStatistic->SetText("Statistics");
    }
}

// A period that ends while offline is dropped; the remainder above 60 s is not carried over.
void Connector::TimeInGameStep(float dt) {
    timer += dt;
    // The comparison is strict: a timer at exactly 60 waits for one more step.
    if (timer <= 60) return;
    if (Online()) {
        cr::Update update;
        update.InfoUpdate = EnumUpdate::TimeInGame;
        SetStatistick(update);
    }
    timer = 0;
}

void Connector::LevelUp(int reward) {
    if (reward >= 1) {
        if (textLevelUpMessage)
            textLevelUpMessage->SetText(
                FormatText("Ваш уровень повышен, вы получили {0}$", std::to_string(reward)));
        // Coins are added only on this branch, so a reward of 0 or less changes the message and
        // nothing else.
        if (coins) coins->AddCoins(static_cast<float>(reward));
    } else if (textLevelUpMessage) {
        textLevelUpMessage->SetText("Ваш уровень повышен!");
    }
    if (panelLevelUp) panelLevelUp->SetActive(true);
    // The shown number is one above what UserLvl returns: 4 is displayed as 5.
    if (textLevelUp && myDateInfo)
        textLevelUp->SetText(std::to_string(ProfilMach::UserLvl(myDateInfo->Xp) + 1));
}

}  // namespace cr
