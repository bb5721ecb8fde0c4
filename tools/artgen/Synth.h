#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace artgen {

// How a note sounds: the strengths of its partials (1, 2, 3 ... times the pitch, or the ratios
// given) under an attack, hold, exponential decay envelope.
struct Timbre {
    std::vector<float> partials{1};
    std::vector<float> ratios;  // empty: harmonic
    float attack = 0.002f;      // seconds
    float hold = 0;             // seconds at full level after the attack
    float decay = 0.1f;         // seconds for the level to fall by e
    float glide = 0;            // pitch falls by this fraction over the first decay time
    float detuneCents = 0;      // a second voice this far above, for width
};

// Mixes notes and noise bursts into one buffer. With wrap, whatever runs past the end carries
// on from the start, so the buffer plays as a loop without a seam.
class Mixer {
public:
    Mixer(float seconds, bool wrap);

    void note(float start, float freq, float length, float gain, const Timbre& timbre);
    // White noise through a one-pole low-pass at cutoffHz (a high-pass when highPass).
    void noise(float start, float length, float gain, float cutoffHz, float decay,
               std::uint32_t seed, bool highPass = false);

    // The mix scaled so its loudest sample is peak.
    std::vector<float> finish(float peak) const;

private:
    void add(std::size_t index, float value);
    // Level of a sound at t seconds into it; the last few milliseconds fade to silence.
    static float envelope(const Timbre& timbre, float t, float length);

    std::vector<float> samples_;
    bool wrap_;
};

float midiFrequency(int note);

}  // namespace artgen
