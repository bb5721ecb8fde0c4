/*
 * Tracks one voice of the audio device for Play, Stop and volume changes, with -1 meaning none.
 */
#include "platform/widgets/AudioSource.h"

#include <algorithm>

#include "platform/Services.h"

namespace cr {

void AudioSource::Play() {
    if (clip.empty()) return;
    auto& audio = services().audio();
    // Without this the old voice would play on with its number lost.
    if (voice_ >= 0) audio.Stop(voice_);
    voice_ = audio.Play(clip, volume_, loop);
}

// The voice is not remembered, so Stop and SetVolume do not reach it.
void AudioSource::PlayOneShot(const std::string& other) {
    if (!other.empty()) services().audio().Play(other, volume_, false);
}

void AudioSource::Stop() {
    if (voice_ >= 0) services().audio().Stop(voice_);
    voice_ = -1;
}

bool AudioSource::isPlaying() const {
    return voice_ >= 0 && services().audio().IsPlaying(voice_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (voice_ >= 0) services().audio().SetVolume(voice_, volume_);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

// A looping clip stops with its object, as a hidden screen's music should.
void AudioSource::OnDisable() {
    // A clip that does not loop is left to finish.
    if (loop) Stop();
}

}  // namespace cr
