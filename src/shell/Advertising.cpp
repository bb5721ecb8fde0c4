#include "shell/Advertising.h"

#include "items/Coins.h"
#include "items/Inventory.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "shell/PrivacyPolicy.h"

namespace cr {

void Advertising::Awake() {
    rewardVideo = false;
}

// Before PrivacyPolicy acts at the scene's start, so the stored answer reaches the network.
void Advertising::OnEnable() {
    subscription_ =
        PrivacyPolicy::EventPrivacyPolicy.Subscribe([self = Ref<Advertising>(this)](bool answer) {
            if (self) self->InitializedAdNetwork(answer);
        });
}

void Advertising::OnDisable() {
    PrivacyPolicy::EventPrivacyPolicy.Unsubscribe(subscription_);
    subscription_ = 0;
}

void Advertising::InitializedAdNetwork(bool acceptAndOptOut) {
    AdNetwork& network = services().ads();
    network.setAutoCache(kInterstitial | kRewardedVideo, false);
    network.initialize(appKey, kInterstitial | kRewardedVideo, acceptAndOptOut);
    network.cache(kRewardedVideo);
    network.setRewardedVideoCallbacks(this);
}

// A request of its own kind: a doubled prize sale asked for earlier and not paid (its video
// was closed early, the prize kept instead) must not be paid by this video.
void Advertising::ShowRewardedVideo(bool modifi) {
    sellX2 = false;
    sell_ = {};
    reward_ = {};
    Show(modifi);
}

void Advertising::SellX2Reward(float amount, std::function<void(float)> sell) {
    amountSellX2 = amount;
    sellX2 = true;
    sell_ = std::move(sell);
    reward_ = {};
    Show(false);
}

void Advertising::RewardedVideoFor(std::function<void()> reward) {
    sellX2 = false;
    sell_ = {};
    reward_ = std::move(reward);
    Show(false);
}

void Advertising::Show(bool modifi) {
    modificationAds = modifi;
    AdNetwork& network = services().ads();
    if (network.isLoaded(kRewardedVideo)) {
        network.show(kRewardedVideo);
        return;
    }
    if (notReadyRewardVideo) notReadyRewardVideo->SetActive(true);
    network.cache(kRewardedVideo);
}

void Advertising::VkGroups() {
    services().application.OpenURL(groupUrl);
}

void Advertising::onRewardedVideoClosed(bool finished) {
    rewardVideo = finished;
}

void Advertising::Update() {
    if (!rewardVideo) return;
    PayReward();
    modificationAds = false;
    sellX2 = false;
    sell_ = {};
    reward_ = {};
    rewardVideo = false;
    services().ads().cache(kRewardedVideo);
}

void Advertising::PayReward() {
    GameObject* camera = scene().Find("Camera");
    auto* coins = camera ? camera->GetComponent<Coins>() : nullptr;
    auto* inventory = camera ? camera->GetComponent<Inventory>() : nullptr;
    // Taken first: paying may ask for the next video.
    auto sell = std::move(sell_);
    auto reward = std::move(reward_);
    if (sellX2 && sell) {
        sell(amountSellX2);
    } else if (sellX2) {
        if (coins) coins->AddCoins(amountSellX2);
    } else if (modificationAds) {
        if (inventory) inventory->SellingDropX2();
    } else if (reward) {
        reward();
    } else if (coins) {
        coins->AddCoins(kVideoReward);
    }
}

}  // namespace cr
