/*
 * Brings up a voting panel each time `timeVote` seconds have passed, until the player has voted
 * once; the stored key then removes the panel for good.
 */
#include "shell/VoteMerket.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace cr {

void VoteMerket::Start() {
    ChekVote();
}

void VoteMerket::Update() {
    timer += static_cast<float>(services().time.deltaTime());
    if (timer < timeVote) return;
    if (panelVoteMarket) panelVoteMarket->SetActive(true);
    timer = 0;
}

void VoteMerket::Vote(int x) {
    services().application.OpenURL("market://details?id=" + storeAppId);
    // Stored before ChekVote runs, which looks for this key to destroy the panel and disable the
    // component.
    services().prefs().SetString(kKey, "true");
    if (x == 1) CloseVote();
    ChekVote();
}

void VoteMerket::CloseVote() {
    timer = 0;
    if (panelVoteMarket) panelVoteMarket->SetActive(false);
}

void VoteMerket::ChekVote() {
    if (!services().prefs().HasKey(kKey)) return;
    if (panelVoteMarket) scene().Destroy(*panelVoteMarket);
    SetEnabled(false);
}

}  // namespace cr
