/*
 * Sits between the audio sources and the real device, scaling each voice by its clip's category.
 * It remembers the unscaled source volume of the voices it started, so a later category change can
 * recompute their gain.
 */
#include "platform/SoundMix.h"

#include <algorithm>
#include <cmath>

namespace cr {
namespace {

// Voices are forgotten when stopped; one-shots end by themselves, so past this many the ended
// ones are swept out.
constexpr std::size_t kVoicesBeforeSweep = 64;

std::size_t IndexOf(SoundCategory category) {
    return static_cast<std::size_t>(category);
}

}  // namespace

SoundMix::SoundMix(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {}

void SoundMix::SetDevice(std::unique_ptr<AudioDevice> device) {
    // Voice numbers belong to the device that issued them, so the old entries go with it.
    device_ = std::move(device);
    voices_.clear();
}

void SoundMix::SetCategory(std::string clip, SoundCategory category) {
    categories_[std::move(clip)] = category;
}

SoundCategory SoundMix::CategoryOf(const std::string& clip) const {
    auto it = categories_.find(clip);
    return it == categories_.end() ? SoundCategory::Interface : it->second;
}

void SoundMix::SetCategoryVolume(SoundCategory category, float volume) {
    // clamp would let NaN through, hence the separate test.
    volumes_[IndexOf(category)] = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
    // Ended voices go first, so the loop addresses only those still playing.
    ForgetEnded();
    for (const auto& [voice, state] : voices_)
        if (state.category == category) device_->SetVolume(voice, GainOf(state));
}

float SoundMix::categoryVolume(SoundCategory category) const {
    return volumes_[IndexOf(category)];
}

float SoundMix::Gain(const std::string& clip, float sourceVolume) const {
    return GainOf({CategoryOf(clip), sourceVolume});
}

float SoundMix::GainOf(const Voice& voice) const {
    // A source at 0.5 in a category at 0.4 plays at 0.2.
    return std::clamp(voice.sourceVolume, 0.f, 1.f) * volumes_[IndexOf(voice.category)];
}

int SoundMix::Play(const std::string& clip, float volume, bool loop) {
    Voice state{CategoryOf(clip), volume};
    int voice = device_->Play(clip, GainOf(state), loop);
    // A negative number means no voice started, so nothing is recorded.
    if (voice < 0) return voice;
    // Sweeping before the insert leaves the new voice out of it.
    if (voices_.size() >= kVoicesBeforeSweep) ForgetEnded();
    voices_[voice] = state;
    return voice;
}

void SoundMix::Stop(int voice) {
    device_->Stop(voice);
    voices_.erase(voice);
}

void SoundMix::SetVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    // Voices that were stopped or swept out are ignored.
    if (it == voices_.end()) return;
    it->second.sourceVolume = volume;
    device_->SetVolume(voice, GainOf(it->second));
}

bool SoundMix::IsPlaying(int voice) const {
    return device_->IsPlaying(voice);
}

void SoundMix::ForgetEnded() {
    std::erase_if(voices_, [this](const auto& entry) { return !device_->IsPlaying(entry.first); });
}

}  // namespace cr
