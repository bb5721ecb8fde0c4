#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cr {

// Ad type flags of the network; they combine as bits.
enum AdTypes : int { kInterstitial = 3, kRewardedVideo = 128 };

// One rewarded video as the network filled it: a short spot of pictures with a caption.
struct AdCreative {
    std::string id;
    std::vector<std::string> pictures;  // art names ("cases/starter", "skins/..."), in order
    std::string captionRu, captionEn;
    double seconds = 0;    // length of the spot
    double expiresIn = 0;  // seconds from the fill until it can no longer be shown
    double rewardAmount = 0;
    std::string rewardName;
};

// What the network reports about rewarded videos, always on the game thread.
class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void onRewardedVideoLoaded(bool /*precache*/) {}
    virtual void onRewardedVideoFailedToLoad() {}
    virtual void onRewardedVideoShowFailed() {}
    virtual void onRewardedVideoShown() {}
    virtual void onRewardedVideoFinished(double /*amount*/, const std::string& /*name*/) {}
    virtual void onRewardedVideoClosed(bool /*finished*/) {}
    virtual void onRewardedVideoExpired() {}
    virtual void onRewardedVideoClicked() {}
};

// Where a network plays its videos: full-screen above everything. `finished` is called when
// the spot has run to its end, `closed` once when the player closes it (true after the end).
class AdScreen {
public:
    struct Playback {
        std::function<void()> finished;
        std::function<void(bool watchedToEnd)> closed;
    };
    virtual ~AdScreen() = default;
    virtual void Play(const AdCreative& creative, Playback playback) = 0;
};

// The ad network client: only the calls the game makes. It pays nothing itself; the game
// decides what a watched video is worth.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void setAutoCache(int types, bool autoCache) = 0;
    virtual void initialize(const std::string& appKey, int types, bool consent) = 0;
    virtual void cache(int types) = 0;
    virtual bool isLoaded(int types) = 0;
    virtual void show(int types) = 0;
    virtual void setRewardedVideoCallbacks(RewardedVideoListener* listener) = 0;

    // The screen that plays the videos (the scene's player); none: nothing can be shown.
    void SetScreen(AdScreen* screen) { screen_ = screen; }

protected:
    AdScreen* screen_ = nullptr;
};

// The network of a build without one: nothing ever loads.
class OfflineAdNetwork final : public AdNetwork {
public:
    void setAutoCache(int, bool) override {}
    void initialize(const std::string&, int, bool) override {}
    void cache(int) override {
        if (listener_) listener_->onRewardedVideoFailedToLoad();
    }
    bool isLoaded(int) override { return false; }
    void show(int) override {
        if (listener_) listener_->onRewardedVideoShowFailed();
    }
    void setRewardedVideoCallbacks(RewardedVideoListener* listener) override {
        listener_ = listener;
    }

private:
    RewardedVideoListener* listener_ = nullptr;
};

}  // namespace cr
