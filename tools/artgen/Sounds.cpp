#include "Sounds.h"

#include "Synth.h"

namespace artgen {
namespace {

// Bell-like partials (inharmonic), for chimes.
Timbre chime(float decay) {
    Timbre t;
    t.partials = {1, 0.45f, 0.22f, 0.12f};
    t.ratios = {1, 2.76f, 5.4f, 8.93f};
    t.attack = 0.003f;
    t.decay = decay;
    return t;
}

// A short tone with a burst of noise on its attack: the clicks and ticks.
struct Tick {
    float seconds;
    float freq;
    Timbre tone;
    float toneGain;
    float noiseSeconds;
    float noiseGain;
    float cutoffHz;
    float noiseDecay;
    bool airy;  // high-passed noise rather than low-passed
    std::uint32_t seed;
};

std::vector<float> tick(const Tick& t, float peak) {
    Mixer mix(t.seconds, false);
    mix.note(0, t.freq, t.seconds, t.toneGain, t.tone);
    mix.noise(0, t.noiseSeconds, t.noiseGain, t.cutoffHz, t.noiseDecay, t.seed, t.airy);
    return mix.finish(peak);
}

}  // namespace

std::vector<float> clickSound() {
    return tick({0.05f,
                 2300,
                 {{1, 0.3f}, {}, 0.002f, 0, 0.006f, 0.3f},
                 0.7f,
                 0.02f,
                 0.35f,
                 3000,
                 0.003f,
                 true,
                 11},
                0.6f);
}

std::vector<float> stripTickSound() {
    // Woody: inharmonic partials and a crisp edge of noise.
    return tick({0.06f,
                 1650,
                 {{1, 0.5f, 0.2f}, {1, 2.3f, 4.1f}, 0.002f, 0, 0.009f},
                 0.8f,
                 0.012f,
                 0.3f,
                 5000,
                 0.002f,
                 true,
                 23},
                0.55f);
}

std::vector<float> wheelTickSound() {
    // Lower and duller than the strip's, a peg flicking a plastic pointer.
    return tick({0.08f,
                 880,
                 {{1, 0.35f, 0.15f}, {}, 0.002f, 0, 0.016f, 0.25f},
                 0.8f,
                 0.015f,
                 0.25f,
                 2500,
                 0.004f,
                 false,
                 37},
                0.55f);
}

std::vector<float> closeSound(bool rare) {
    const float seconds = rare ? 1.6f : 1.0f;
    Mixer mix(seconds, false);
    // The lid: a soft low thump.
    Timbre thump;
    thump.partials = {1, 0.25f};
    thump.decay = 0.07f;
    thump.glide = 0.4f;
    mix.note(0, 150, 0.4f, 0.9f, thump);
    mix.noise(0, 0.08f, 0.25f, 900, 0.02f, 41);
    if (rare) {
        // A rising major arpeggio with a shimmer of airy noise over it.
        const int notes[] = {72, 76, 79, 84, 88};
        for (int i = 0; i < 5; ++i) {
            mix.note(0.06f + 0.07f * static_cast<float>(i), midiFrequency(notes[i]), 1.2f, 0.35f,
                     chime(0.45f));
        }
        mix.noise(0.1f, 1.2f, 0.06f, 7000, 0.35f, 43, true);
    } else {
        mix.note(0.05f, midiFrequency(76), 0.9f, 0.4f, chime(0.3f));
        mix.note(0.13f, midiFrequency(83), 0.85f, 0.3f, chime(0.28f));
    }
    return mix.finish(0.7f);
}

std::vector<float> musicLoop() {
    // Four bars at 120 beats a minute (eight seconds): Am7, Fmaj7, C, G.
    constexpr float kBeat = 60.0f / 120.0f;
    constexpr float kBar = kBeat * 4;
    const int chords[4][4] = {
        {57, 60, 64, 67}, {53, 57, 60, 64}, {48, 55, 60, 64}, {43, 55, 59, 62}};
    Mixer mix(kBar * 4, true);

    Timbre pad;
    pad.partials = {1, 0.35f, 0.12f};
    pad.attack = 0.6f;
    pad.hold = kBar - 0.6f;
    pad.decay = 0.5f;
    pad.detuneCents = 6;
    Timbre bass;
    bass.partials = {1, 0.3f};
    bass.attack = 0.02f;
    bass.decay = 0.5f;
    Timbre pluck;
    pluck.partials = {1, 0.4f, 0.15f, 0.05f};
    pluck.decay = 0.18f;

    const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 0; bar < 4; ++bar) {
        const float at = kBar * static_cast<float>(bar);
        for (const int n : chords[bar]) mix.note(at, midiFrequency(n), kBar + 1.5f, 0.09f, pad);
        for (int beat = 0; beat < 4; beat += 2) {
            mix.note(at + kBeat * static_cast<float>(beat), midiFrequency(chords[bar][0] - 12),
                     kBeat * 2, 0.3f, bass);
        }
        for (int step = 0; step < 8; ++step) {
            const float when = at + kBeat * 0.5f * static_cast<float>(step);
            const float freq = midiFrequency(chords[bar][arpeggio[step]] + 12);
            // Two quieter echoes a dotted eighth apart give the plucks some room.
            for (int echo = 0; echo < 3; ++echo) {
                const float gain = 0.16f * (echo == 0 ? 1.0f : echo == 1 ? 0.35f : 0.12f);
                mix.note(when + kBeat * 0.75f * static_cast<float>(echo), freq, 0.9f, gain, pluck);
            }
        }
    }
    return mix.finish(0.5f);
}

}  // namespace artgen
