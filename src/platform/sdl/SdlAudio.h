#pragma once

#include <SDL_mixer.h>

#include <array>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/AudioDevice.h"

namespace cr {

class Log;

// Sound through SDL_mixer: clip "sounds/click" is <art>/sounds/click.wav (or .ogg), loaded once.
// Without an audio device, or for a clip that cannot be read, every call is silent and harmless.
class SdlAudio final : public AudioDevice {
public:
    SdlAudio(std::filesystem::path artDir, Log& log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int Play(const std::string& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;

    bool open() const { return open_; }

private:
    static constexpr int kChannels = 32;
    Mix_Chunk* Clip(const std::string& name);
    // The mixer channel still playing `voice`, or -1 once it ended or the channel was reused.
    int ChannelOf(int voice) const;

    std::filesystem::path artDir_;
    Log& log_;
    bool open_ = false;
    std::unordered_map<std::string, Mix_Chunk*> clips_;
    // A voice id is (serial number × kChannels + channel); a channel remembers its last voice.
    std::array<int, kChannels> voiceOn_{};
    int serial_ = 0;
};

}  // namespace cr
