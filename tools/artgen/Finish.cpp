/*
 * Derives a skin's paint from its names and rarity, then gives its colour at any point. The
 * texture name seeds the random draws, while words in the display name can replace the drawn
 * colour tone and pattern. The tone is spread into four matching colours, and the remaining draws
 * set the pattern's size, tilt and position. After that, colouring a point reads the stored values
 * and changes none, so one finish can be sampled in any order.
 */
#include "Finish.h"

#include <array>
#include <string>
#include <vector>

#include "Noise.h"

namespace artgen {
namespace {

// One colour word with its hue in degrees and its saturation and value from 0 to 1. The word must
// match a whole name word, capitals included.
struct Tone {
    const char* word;
    float hue;
    float saturation;
    float value;
};

// Colour words of the skin names; the hue, saturation and value they bring to mind.
constexpr std::array kTones = {
    Tone{"Amber-Glass", 36, 0.85f, 1.0f}, Tone{"Ashen", 30, 0.06f, 0.62f},
    Tone{"Bramble", 335, 0.6f, 0.45f},    Tone{"Brine", 178, 0.55f, 0.62f},
    Tone{"Cedar", 18, 0.62f, 0.58f},      Tone{"Cinder", 10, 0.85f, 0.75f},
    Tone{"Cobalt", 222, 0.85f, 0.85f},    Tone{"Drift", 200, 0.22f, 0.82f},
    Tone{"Dune-Salt", 40, 0.32f, 0.9f},   Tone{"Dusk", 272, 0.45f, 0.55f},
    Tone{"Ember", 16, 0.95f, 0.97f},      Tone{"Fennel", 78, 0.5f, 0.75f},
    Tone{"Fjord", 205, 0.62f, 0.58f},     Tone{"Frost", 194, 0.28f, 0.96f},
    Tone{"Garnet", 350, 0.8f, 0.6f},      Tone{"Gilded", 44, 0.78f, 0.92f},
    Tone{"Glacier", 188, 0.38f, 0.95f},   Tone{"Harbor", 212, 0.48f, 0.52f},
    Tone{"Heron", 208, 0.12f, 0.76f},     Tone{"Hollow", 30, 0.22f, 0.38f},
    Tone{"Indigo", 248, 0.75f, 0.6f},     Tone{"Iris", 266, 0.55f, 0.82f},
    Tone{"Ivory", 44, 0.13f, 0.95f},      Tone{"Jasper", 8, 0.65f, 0.62f},
    Tone{"Juniper", 152, 0.42f, 0.48f},   Tone{"Kelp", 92, 0.58f, 0.42f},
    Tone{"Lagoon", 178, 0.72f, 0.78f},    Tone{"Lantern", 34, 0.9f, 0.97f},
    Tone{"Lichen", 74, 0.38f, 0.66f},     Tone{"Marrow", 14, 0.38f, 0.84f},
    Tone{"Mica", 40, 0.12f, 0.78f},       Tone{"Moss", 94, 0.6f, 0.52f},
    Tone{"Nectar", 28, 0.78f, 1.0f},      Tone{"Nettle", 110, 0.48f, 0.52f},
    Tone{"Nimbus", 220, 0.14f, 0.86f},    Tone{"Ochre", 38, 0.78f, 0.78f},
    Tone{"Opal", 176, 0.22f, 0.95f},      Tone{"Orchard", 8, 0.72f, 0.86f},
    Tone{"Pewter", 210, 0.09f, 0.62f},    Tone{"Pine", 146, 0.62f, 0.4f},
    Tone{"Pollen", 52, 0.85f, 0.98f},     Tone{"Quarry", 30, 0.14f, 0.62f},
    Tone{"Quartz", 330, 0.18f, 0.95f},    Tone{"Reed", 60, 0.38f, 0.72f},
    Tone{"Ripple", 196, 0.62f, 0.86f},    Tone{"Rust", 18, 0.78f, 0.58f},
    Tone{"Saffron", 42, 0.95f, 1.0f},     Tone{"Slate", 214, 0.22f, 0.48f},
    Tone{"Tallow", 45, 0.28f, 0.9f},      Tone{"Thistle", 290, 0.45f, 0.76f},
    Tone{"Tundra", 190, 0.12f, 0.82f},    Tone{"Umber", 24, 0.58f, 0.38f},
    Tone{"Umbra", 258, 0.32f, 0.26f},     Tone{"Vellum", 42, 0.22f, 0.92f},
    Tone{"Velvet", 338, 0.72f, 0.52f},    Tone{"Vesper", 284, 0.6f, 0.62f},
    Tone{"Walnut", 24, 0.58f, 0.42f},     Tone{"Willow", 88, 0.38f, 0.72f},
    Tone{"Wren", 26, 0.42f, 0.56f},       Tone{"Yarrow", 54, 0.42f, 0.9f},
    Tone{"Zinc", 200, 0.07f, 0.72f},
};

// Ties one name word to a pattern. A word may also stand among the tones, as "Lantern" does.
struct Motif {
    const char* word;
    Pattern pattern;
};

// Pattern words of the skin names.
constexpr std::array kMotifs = {
    Motif{"Beacon", Pattern::Rays},      Motif{"Bloom", Pattern::Camo},
    Motif{"Cascade", Pattern::Waves},    Motif{"Circuit", Pattern::Circuit},
    Motif{"Contour", Pattern::Contour},  Motif{"Crest", Pattern::Chevrons},
    Motif{"Current", Pattern::Waves},    Motif{"Drizzle", Pattern::Speckle},
    Motif{"Etching", Pattern::Hatch},    Motif{"Foundry", Pattern::Mosaic},
    Motif{"Glyph", Pattern::Circuit},    Motif{"Grain", Pattern::Grain},
    Motif{"Halcyon", Pattern::Fade},     Motif{"Hatch", Pattern::Hatch},
    Motif{"Haze", Pattern::Camo},        Motif{"Lantern", Pattern::Rays},
    Motif{"Lattice", Pattern::Hex},      Motif{"Ledger", Pattern::Plaid},
    Motif{"Marsh", Pattern::Camo},       Motif{"Meridian", Pattern::Stripes},
    Motif{"Mirage", Pattern::Fade},      Motif{"Mosaic", Pattern::Mosaic},
    Motif{"Orbit", Pattern::Rings},      Motif{"Parcel", Pattern::Patchwork},
    Motif{"Prism", Pattern::Prism},      Motif{"Pulse", Pattern::Waves},
    Motif{"Quill", Pattern::Stripes},    Motif{"Reverie", Pattern::Marble},
    Motif{"Ripplework", Pattern::Rings}, Motif{"Signal", Pattern::Digital},
    Motif{"Sketch", Pattern::Hatch},     Motif{"Spire", Pattern::Chevrons},
    Motif{"Stitch", Pattern::Patchwork}, Motif{"Tapestry", Pattern::Weave},
    Motif{"Tessellate", Pattern::Hex},   Motif{"Thicket", Pattern::Tiger},
    Motif{"Tide", Pattern::Waves},       Motif{"Vein", Pattern::Marble},
    Motif{"Weave", Pattern::Weave},      Motif{"Zephyr", Pattern::Stripes},
};

// The two words after "|" in "AK-47 | Ember Tide".
std::vector<std::string> finishWords(std::string_view displayName) {
    std::vector<std::string> words;
    const size_t bar = displayName.find('|');
    // A name without a bar is split as a whole.
    std::string_view rest =
        bar == std::string_view::npos ? displayName : displayName.substr(bar + 1);
    std::string word;
    for (const char c : rest) {
        if (c == ' ') {
            // Runs of spaces, and the one right after the bar, add no empty words.
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no space after it, so it is added here.
    if (!word.empty()) words.push_back(word);
    return words;
}

void choosePalette(Finish& f, Rng& rng, Tone tone) {
    // Rarer skins are more vivid: the factor runs from 0.85 at rarity 1 to 1.13 at rarity 5. It
    // relies on the rarity having been clamped already.
    const float saturationBoost = 0.78f + 0.07f * static_cast<float>(f.rarity);
    const float h = tone.hue + rng.uniform(-10, 10);
    const float s = clamp01(tone.saturation * saturationBoost + rng.uniform(-0.05f, 0.05f));
    // Lifted so that even the darkest words leave the paint readable on the game's dark panels.
    const float v = clamp01(0.42f + 0.58f * (tone.value + rng.uniform(-0.06f, 0.04f)));
    // Grey tones lean on their partner hue for the second colour, so they still read as a finish.
    float partner = 0;
    // The second hue is a near neighbour on either side, roughly the opposite, or well across the
    // wheel. The sum may leave 0 to 360, since hsv wraps it.
    switch (rng.index(4)) {
        case 0:
            partner = h + rng.uniform(24, 44);
            break;
        case 1:
            partner = h + 180 + rng.uniform(-15, 15);
            break;
        case 2:
            partner = h - rng.uniform(24, 44);
            break;
        default:
            partner = h + rng.uniform(140, 160);
            break;
    }
    // Below 0.2 a share of the saturation would be grey too, so a fresh one is drawn. Pewter at
    // rarity 1 has 0.09 * 0.85, about 0.08, and takes this path. Either way one number is drawn.
    const float partnerSat = s < 0.2f ? rng.uniform(0.35f, 0.6f) : s * rng.uniform(0.65f, 1.0f);
    f.base = hsv(h, s, v);
    f.second = hsv(partner, partnerSat, clamp01(v * rng.uniform(0.72f, 1.08f)));
    // The dark tone keeps about a quarter to a third of the brightness and gains saturation, so it
    // reads as a deep shade rather than black.
    f.dark = hsv(h + rng.uniform(-8, 8), clamp01(s * 1.1f + 0.1f), v * rng.uniform(0.22f, 0.34f));
    // The highlight is paler and always brighter: a value of 0.5 becomes 0.8, and from about 0.67
    // up it reaches 1.
    f.light = hsv(h - 12, s * 0.4f, clamp01(v * 1.2f + 0.2f));
    if (f.rarity >= 5) f.light = hsv(46, 0.65f, 1.0f);  // the rarest carry a gold accent
}

}  // namespace

Finish makeFinish(std::string_view textureName, std::string_view displayName, int rarity) {
    Finish f;
    // Must happen before the palette is chosen, which computes with the rarity.
    f.rarity = std::clamp(rarity, 1, 5);
    // Two skins with the same texture name share every draw; they differ just through their
    // display name and rarity.
    Rng rng(hashText(textureName));
    f.seed = static_cast<std::uint32_t>(rng.next());

    const std::vector<std::string> words = finishWords(displayName);
    // Tone and pattern are drawn even when a word will replace them, so the number of draws before
    // the scale and angle stays the same whether or not a word matches. The braces make the three
    // draws run left to right.
    Tone tone{"", rng.uniform(0, 360), rng.uniform(0.4f, 0.9f), rng.uniform(0.5f, 0.95f)};
    f.pattern = static_cast<Pattern>(rng.index(static_cast<int>(Pattern::Count)));
    for (const std::string& word : words) {
        for (const Tone& t : kTones) {
            // The search goes on after a match, so when several words are colours the last one
            // decides. Words are split at spaces alone, which lets "Amber-Glass" match whole.
            if (word == t.word) tone = t;
        }
    }
    // Just the last word can name a pattern, and not when it is the single word: "Lantern" alone
    // sets the colour and leaves the drawn pattern.
    if (words.size() >= 2) {
        for (const Motif& m : kMotifs) {
            if (words.back() == m.word) f.pattern = m.pattern;
        }
    }
    choosePalette(f, rng, tone);
    f.scale = rng.uniform(3.0f, 5.5f);
    f.angle = rng.uniform(-0.6f, 0.6f);
    // Moves the finish to its own region of the pattern, so skins with the same motif do not show
    // the same patch.
    f.shift = {rng.uniform(0, 50), rng.uniform(0, 50)};
    f.variant = rng.uniform();
    return f;
}

Color Finish::at(Vec2 uv, float density) const {
    // Scaling comes before the shift, so a higher density packs the pattern tighter without
    // changing how far it is moved. The plain uv is handed on as well, untouched by scale and
    // angle.
    const Vec2 q = rotate(uv * (scale * density), angle) + shift;
    Color c = patternColor(*this, uv, q);
    // Fine grain keeps flat areas from looking like plastic.
    const float grain = valueNoise(uv * 180.0f, seed ^ 0x55u) - 0.5f;
    // With noise between 0 and 1, grain lies within half a unit of zero and brightness changes by
    // at most 3 percent.
    return scaled(c, 1 + grain * 0.06f);
}

}  // namespace artgen
