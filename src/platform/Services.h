#pragma once

#include <filesystem>
#include <memory>

#include "platform/Application.h"
#include "platform/AudioDevice.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Random.h"
#include "platform/SoundMix.h"
#include "platform/Time.h"
#include "platform/ads/AdNetwork.h"
#include "platform/store/Prefs.h"

namespace cr {

// The engine's services, reached by game code through its components (`services()`), never
// through globals. The application owns one; tests make their own with stores in memory.
class Services {
public:
    // Stores on disk in `dataDir` (created if missing).
    static std::unique_ptr<Services> OnDisk(const std::filesystem::path& dataDir);
    // Stores in memory, silent audio: for tests.
    static std::unique_ptr<Services> InMemory(std::filesystem::path dataDir = {});

    Time time;
    Random random;
    Log log;
    MainThreadQueue mainThread;
    Application application;
    Input input;

    Prefs& prefs() { return *prefs_; }
    Prefs& plainPrefs() { return *plainPrefs_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Every voice goes through the player's volume controls on its way to the device.
    AudioDevice& audio() { return soundMix_; }
    SoundMix& soundMix() { return soundMix_; }
    void SetAudio(std::unique_ptr<AudioDevice> audio) { soundMix_.SetDevice(std::move(audio)); }
    // The ad network; a build without one never has a video to show.
    AdNetwork& ads() { return *ads_; }
    void SetAds(std::unique_ptr<AdNetwork> ads) { ads_ = std::move(ads); }

private:
    Services() = default;
    std::filesystem::path dataDir_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Prefs> plainPrefs_;
    SoundMix soundMix_{std::make_unique<SilentAudio>()};
    std::unique_ptr<AdNetwork> ads_ = std::make_unique<OfflineAdNetwork>();
};

}  // namespace cr
