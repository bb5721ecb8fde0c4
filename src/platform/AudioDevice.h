#pragma once

#include <string>

namespace cr {

// Where AudioSource components play their clips. The SDL back end mixes real sound; the
// headless one keeps count and stays silent.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts a clip (a sound name such as "sounds/click"); returns a voice id, or -1.
    virtual int Play(const std::string& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
};

class SilentAudio final : public AudioDevice {
public:
    int Play(const std::string&, float, bool) override { return ++plays_; }
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    bool IsPlaying(int) const override { return false; }
    int plays() const { return plays_; }

private:
    int plays_ = 0;
};

}  // namespace cr
