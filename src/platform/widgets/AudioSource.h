#pragma once

#include <string>

#include "platform/Component.h"

namespace cr {

// Plays a sound clip ("sounds/click") through the engine's audio device.
class AudioSource : public Component {
public:
    std::string clip;
    bool loop = false;
    bool playOnAwake = false;

    AudioSource() = default;
    explicit AudioSource(std::string clipName, bool loops = false)
        : clip(std::move(clipName)), loop(loops) {}

    // From the start, replacing what this source was playing.
    void Play();
    // Once more over whatever plays; does not stop the current voice.
    void PlayOneShot(const std::string& other);
    void Stop();
    bool isPlaying() const;
    float volume() const { return volume_; }
    void SetVolume(float volume);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float volume_ = 1;
    int voice_ = -1;
};

}  // namespace cr
