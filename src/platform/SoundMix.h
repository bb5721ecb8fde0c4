#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/AudioDevice.h"

namespace cr {

// The player's three volume controls. A clip belongs to one of them whichever source plays it:
// the case strip's one source plays both its ticks and its closing sound.
enum class SoundCategory { Interface, Win, Music };
inline constexpr std::size_t kSoundCategories = 3;

// The audio device every AudioSource plays through: each voice is mixed at its source's
// volume times its clip's category volume, and a category's change reaches the voices that
// are playing at once (the looping music above all).
class SoundMix final : public AudioDevice {
public:
    explicit SoundMix(std::unique_ptr<AudioDevice> device);

    // The device that makes the sound; voices started on the old one are forgotten.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    // Which control `clip` ("sounds/close1") follows; a clip not named is an interface sound.
    void SetCategory(std::string clip, SoundCategory category);
    SoundCategory CategoryOf(const std::string& clip) const;
    // From 0 (silent) to 1 (full); clamped, and a value that is not a number mutes.
    void SetCategoryVolume(SoundCategory category, float volume);
    float categoryVolume(SoundCategory category) const;
    // The gain the device gets for `clip` played by a source at `sourceVolume`.
    float Gain(const std::string& clip, float sourceVolume) const;

    int Play(const std::string& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;

private:
    struct Voice {
        SoundCategory category;
        float sourceVolume;
    };
    float GainOf(const Voice& voice) const;
    void ForgetEnded();

    std::unique_ptr<AudioDevice> device_;
    std::unordered_map<std::string, SoundCategory> categories_;
    std::array<float, kSoundCategories> volumes_{1, 1, 1};
    std::unordered_map<int, Voice> voices_;  // started here and not known to have ended
};

}  // namespace cr
