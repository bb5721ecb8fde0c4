#pragma once

#include <functional>
#include <string>

#include "items/RewardedVideos.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ads/AdNetwork.h"

namespace cr {

class GameObject;

// Rewarded videos, on "Camera" beside the wallet and the inventory: the player watches a video
// for 5 coins, a doubled inventory sale or a doubled prize sale. The network only reports that
// a video was closed; the reward is paid by the next frame here, after a video watched to the
// end, and never otherwise.
class Advertising : public Component, public RewardedVideoListener, public RewardedVideos {
public:
    static constexpr float kVideoReward = 5;

    // The video buttons: false for the 5-coin video, true for the selling window's doubled sale.
    void ShowRewardedVideo(bool modifi);
    // The prize panel's doubled sale: `amount` coins after a watched video. With `sell`, the
    // prize's own sale pays them, so the prize leaves only when it is paid.
    void SellX2Reward(float amount, std::function<void(float amount)> sell = {}) override;
    // A video whose reward is `reward` itself (the contract's second copy).
    void RewardedVideoFor(std::function<void()> reward) override;
    // Opens the maker's group page.
    void VkGroups();
    // Subscribed to the consent answer: starts the network with it.
    void InitializedAdNetwork(bool acceptAndOptOut);

    void onRewardedVideoClosed(bool finished) override;

    // A setting of the build: the network's application key, 48 hexadecimal characters.
    static inline std::string appKey;
    // A video was just closed after being watched to the end; read and cleared each frame.
    static inline bool rewardVideo = false;

    Ref<GameObject> notReadyRewardVideo;
    bool modificationAds = false;
    bool sellX2 = false;
    float amountSellX2 = 0;
    std::string groupUrl;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Show(bool modifi);
    void PayReward();

    std::function<void(float)> sell_;
    std::function<void()> reward_;
    int subscription_ = 0;
};

}  // namespace cr
