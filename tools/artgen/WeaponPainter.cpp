/*
 * Paints a model part by part, in stored order, so later parts cover earlier ones. Each part is
 * sampled into a distance field, and shadePart colours its pixels from material, height within the
 * part and distance to the edge. The fields are also merged into one silhouette, from which the
 * outline and shadow of the whole weapon are made at the end.
 */
#include "WeaponPainter.h"

#include "Canvas.h"
#include "Noise.h"

namespace artgen {
namespace {

constexpr int kSupersample = 2;
constexpr float kFieldMargin = 2.5f;  // output pixels around each part: normals and the outline
// Picture y grows downward, so this direction points up and slightly left. Its length is close to
// 1, which keeps the bevel term within about its stated strength.
const Vec2 kToLight{-0.37f, -0.93f};

Color bareColor(Material mat, const Finish& f, Vec2 px) {
    switch (mat) {
        case Material::Dark: {
            const float n = valueNoise(px * 0.9f, f.seed ^ 0x77u);
            return scaled(mix(hex(0x3B404C), f.dark, 0.25f), 0.94f + n * 0.12f);
        }
        case Material::Grip: {
            const float n = valueNoise(px * 1.6f, f.seed ^ 0x99u);
            return scaled(mix(hex(0x4A4F5B), f.dark, 0.35f), 0.8f + n * 0.35f);
        }
        case Material::Metal: {
            // Noise that changes slowly along x and quickly along y gives long horizontal streaks.
            const float streak = valueNoise(Vec2{px.x * 0.04f, px.y * 1.3f}, f.seed ^ 0x33u);
            return scaled(hex(0x8A9099), 0.85f + streak * 0.25f);
        }
        case Material::Finish:
        case Material::Accent:
            break;
    }
    return {};
}

struct PartLook {
    Material material;
    float density;
    float top;     // output pixels
    float height;  // output pixels
};

Color shadePart(const PartLook& look, const Finish& f, const Fragment& frag, float pictureHeight) {
    Color c;
    if (look.material == Material::Finish || look.material == Material::Accent) {
        // Dividing by the picture's height makes the pattern independent of resolution: pixel row
        // 128 of 256 becomes 0.5.
        c = f.at(frag.pixel * (1 / pictureHeight), look.density);
        if (look.material == Material::Accent) c = mix(c, f.dark, 0.45f);
    } else {
        c = bareColor(look.material, f, frag.pixel);
    }
    const float t = clamp01((frag.pixel.y - look.top) / std::max(look.height, 1.0f));
    // Brightness falls from 1.12 at the part's top to 0.86 at its bottom.
    float shade = 1.12f - 0.26f * t;
    // Bevel: edges that face the light catch it, the others fall into shade.
    const float bevel = 1 - smoothstep(0.0f, 4.0f, -frag.d);
    shade += 0.34f * bevel * dot(frag.n, kToLight);
    c = scaled(c, shade);
    if (look.material == Material::Metal) {
        // This is a soft horizontal highlight, strongest 28% of the way down the part.
        const float band = std::exp(-std::pow((t - 0.28f) / 0.14f, 2.0f));
        c = mix(c, hex(0xF4F6FA), 0.4f * band);
    } else if (f.rarity >= 4 && look.material == Material::Finish) {
        const float gloss = std::exp(-std::pow((t - 0.22f) / 0.1f, 2.0f));
        c = mix(c, f.light, 0.18f * gloss);
    }
    // A dark seam just inside every edge keeps neighbouring parts apart.
    const float seam = 1 - smoothstep(0.5f, 1.4f, -frag.d);
    // The seam is mixed in last so that highlights cannot wash it out. It is strongest up to half
    // a pixel inside the edge and gone at 1.4.
    return mix(c, hex(0x0B0C10), seam * 0.6f);
}

}  // namespace

Image paintWeapon(const WeaponModel& model, const Finish& finish, int width, int height) {
    Canvas canvas(width, height, kSupersample);
    const float pictureHeight = static_cast<float>(height);
    // Short weapons (pistols, tall-magazined SMGs) would fill the height and dwarf the rifles
    // beside them.
    const Box bounds = model.bounds();
    // The scale and offset read further down result from this fit.
    canvas.fit(bounds, pictureHeight * 0.07f, pictureHeight * 0.64f);
    Field silhouette = canvas.fullField(kFieldMargin);
    const float weaponHeight = bounds.height() * canvas.scale();
    // Low weapons get a higher density. In a picture 256 high, a weapon 100 pixels high gets about
    // 1.97, and the limits hold extreme shapes between 0.85 and 2.
    const float density = std::clamp(pictureHeight / (weaponHeight * 1.3f), 0.85f, 2.0f);

    for (const WeaponPart& part : model.parts()) {
        if (part.shape.empty()) continue;
        const Field field = canvas.sample(part.shape, kFieldMargin);
        const Box& b = part.shape.bounds();
        const PartLook look{part.material, density, b.y0 * canvas.scale() + canvas.offset().y,
                            b.height() * canvas.scale()};
        canvas.paint(field, [&](const Fragment& frag) {
            return shadePart(look, finish, frag, pictureHeight);
        });
        // Keeping the smaller distance at each pixel unites the parts, so inner borders do not
        // show up in the outline.
        silhouette.minWith(field);
    }

    canvas.outline(silhouette, 1.6f, hex(0x07080C, 0.75f));
    canvas.dropShadow(silhouette, {0, pictureHeight * 0.022f}, pictureHeight * 0.03f,
                      hex(0x07080C, 0.3f));
    return canvas.result();
}

}  // namespace artgen
