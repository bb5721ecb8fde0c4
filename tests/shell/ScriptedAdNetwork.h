#pragma once

// An ad network the test drives: it has a video when told so, records the calls the game makes,
// and plays its spot on the scene's player like the house network does.

#include <string>

#include "platform/ads/AdNetwork.h"

namespace cr::test {

class ScriptedAdNetwork final : public AdNetwork {
public:
    void setAutoCache(int types, bool on) override {
        autoCacheTypes = types;
        autoCache = on;
    }
    void initialize(const std::string& key, int types, bool consentGiven) override {
        ++initializations;
        appKey = key;
        initTypes = types;
        consent = consentGiven;
    }
    void cache(int types) override {
        if (types & kRewardedVideo) ++caches;
    }
    bool isLoaded(int types) override { return (types & kRewardedVideo) && ready; }
    void show(int types) override {
        if (!isLoaded(types) || !screen_ || !listener) {
            if (listener) listener->onRewardedVideoShowFailed();
            return;
        }
        ready = false;
        ++shows;
        AdCreative spot;
        spot.id = "spot";
        spot.pictures = {"cases/starter", "cases/starter"};
        spot.captionRu = "Открой кейс";
        spot.captionEn = "Open a case";
        spot.seconds = kSpotSeconds;
        AdScreen::Playback playback;
        playback.closed = [this](bool finished) {
            if (listener) listener->onRewardedVideoClosed(finished);
        };
        screen_->Play(spot, std::move(playback));
    }
    void setRewardedVideoCallbacks(RewardedVideoListener* l) override { listener = l; }

    static constexpr double kSpotSeconds = 6;

    bool ready = false;  // a video can be shown at once
    int caches = 0, shows = 0, initializations = 0;
    int autoCacheTypes = 0, initTypes = 0;
    bool autoCache = true, consent = false;
    std::string appKey;
    RewardedVideoListener* listener = nullptr;
};

}  // namespace cr::test
