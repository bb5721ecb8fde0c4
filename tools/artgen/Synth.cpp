/*
 * Synthesises notes and noise bursts and sums them into one sample buffer of fixed length. note
 * and noise compute their sound sample by sample, shape it with envelope and pass it to add, which
 * alone decides what happens past the buffer's end. finish then returns a scaled copy, so levels
 * before it matter only relative to each other.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Geometry.h"
#include "Noise.h"
#include "WavWriter.h"

namespace artgen {
namespace {

constexpr float kRate = static_cast<float>(kSampleRate);
constexpr float kTailFade = 0.004f;  // seconds; a note cut anywhere else would click

std::size_t sampleIndex(float seconds) {
    return static_cast<std::size_t>(std::max(0.0f, seconds) * kRate);
}

}  // namespace

Mixer::Mixer(float seconds, bool wrap) : samples_(sampleIndex(seconds)), wrap_(wrap) {}

float midiFrequency(int note) {
    // Note 69 is 440 Hz and 12 steps double the pitch, so 57 gives 220 Hz.
    return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f);
}

void Mixer::add(std::size_t index, float value) {
    if (samples_.empty()) return;
    // A 3.5 s note starting at 6 s in an 8 s loop puts its last 1.5 s on the opening. The empty
    // check above also keeps this from dividing by zero.
    if (wrap_) index %= samples_.size();
    if (index < samples_.size()) samples_[index] += value;
}

float Mixer::envelope(const Timbre& timbre, float t, float length) {
    float level = timbre.attack > 0 ? std::min(1.0f, t / timbre.attack) : 1.0f;
    const float falling = t - timbre.attack - timbre.hold;
    if (falling > 0) level *= std::exp(-falling / timbre.decay);
    return level * clamp01((length - t) / kTailFade);
}

void Mixer::note(float start, float freq, float length, float gain, const Timbre& timbre) {
    const std::size_t first = sampleIndex(start);
    const std::size_t count = sampleIndex(length);
    const int voices = timbre.detuneCents != 0 ? 2 : 1;
    // Sharing the gain keeps a detuned pair from adding up louder than a single voice.
    const float voiceGain = gain / static_cast<float>(voices);
    for (int v = 0; v < voices; ++v) {
        const float pitch = freq * std::exp2(timbre.detuneCents * static_cast<float>(v) / 1200.0f);
        std::vector<double> phase(timbre.partials.size(), 0.0);
        for (std::size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / kRate;
            // With glide 0.4, a 150 Hz note is near 112 Hz after one decay time and settles
            // towards 90.
            const float bend = 1 - timbre.glide * (1 - std::exp(-t / timbre.decay));
            float sum = 0;
            for (std::size_t p = 0; p < timbre.partials.size(); ++p) {
                const float ratio =
                    p < timbre.ratios.size() ? timbre.ratios[p] : static_cast<float>(p + 1);
                const double step = static_cast<double>(pitch * bend * ratio / kRate);
                // Partials above the audible band would only fold back as noise.
                if (step < 0.45)
                    sum += timbre.partials[p] *
                           static_cast<float>(std::sin(2 * std::numbers::pi * phase[p]));
                // Phase is accumulated in cycles because the pitch changes along the note; it
                // advances for muted partials too.
                phase[p] += step;
            }
            add(first + i, sum * voiceGain * envelope(timbre, t, length));
        }
    }
}

void Mixer::noise(float start, float length, float gain, float cutoffHz, float decay,
                  std::uint32_t seed, bool highPass) {
    const std::size_t first = sampleIndex(start);
    const std::size_t count = sampleIndex(length);
    const float k = 1 - std::exp(-2 * kPi * cutoffHz / kRate);
    Rng rng(seed);
    Timbre shape;
    shape.decay = decay;
    float low = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float white = rng.uniform(-1, 1);
        low += k * (white - low);
        const float filtered = highPass ? white - low : low;
        add(first + i, filtered * gain * envelope(shape, static_cast<float>(i) / kRate, length));
    }
}

std::vector<float> Mixer::finish(float peak) const {
    float loudest = 0;
    for (const float s : samples_) loudest = std::max(loudest, std::fabs(s));
    std::vector<float> out = samples_;
    // A silent mix has no peak to divide by and is returned as it is.
    if (loudest > 0) {
        for (float& s : out) s *= peak / loudest;
    }
    return out;
}

}  // namespace artgen
