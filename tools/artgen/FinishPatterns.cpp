/*
 * Computes the colour of a weapon skin at one point, with one small function for each pattern.
 * patternColor picks the function from finish.pattern and hands it the finish, plus q, uv or both.
 * Most patterns then start from a ground colour and mix further palette colours over it, so later
 * mixes cover earlier ones. The functions keep no state: the same finish and point give the same
 * colour, and their variety comes from seed, through salt, and from variant.
 */
#include <cstdint>

#include "Finish.h"
#include "Noise.h"

namespace artgen {
namespace {

// Soft threshold: 0 below, 1 above and a half at the threshold itself. With the default soft, a
// threshold of 0.42 ramps from 0.405 to 0.435, which keeps edges from looking jagged. soft must
// stay above zero, because smoothstep divides by the ramp's width.
float step(float v, float threshold, float soft = 0.015f) {
    return smoothstep(threshold - soft, threshold + soft, v);
}

// Gives each noise layer its own seed. The multiplier is odd, so different k give different salts.
// The patterns below use 1 to 25 once each; a new layer that reuses a number would repeat another
// layer's noise.
std::uint32_t salt(const Finish& f, std::uint32_t k) {
    return f.seed ^ (k * 0x9E3779B9u);
}

// Picks one of four palette colours from a hash, the base most often.
Color paletteColor(const Finish& f, float h) {
    // For h spread evenly over 0..1 the shares are 40% base, 30% second, 18% light and 12% dark.
    if (h < 0.4f) return f.base;
    if (h < 0.7f) return f.second;
    if (h < 0.88f) return f.light;
    return f.dark;
}

// Repeating bands: t in 0..1 split at the given ends into base, second, dark, light.
Color bands(const Finish& f, float t, float e0, float e1, float e2) {
    // The ends must rise from e0 to e2, since each later step paints over the one before. The last
    // mix returns to base just before t wraps from 1 to 0, so the repeat shows no hard seam.
    t = fract(t);
    Color c = mix(f.base, f.second, step(t, e0));
    c = mix(c, f.dark, step(t, e1));
    c = mix(c, f.light, step(t, e2));
    return mix(c, f.base, step(t, 0.985f, 0.01f));
}

Color stripes(const Finish& f, Vec2 q) {
    // The warp is added after q.x is scaled, so it pushes the bands sideways by up to 0.3 of one
    // repeat.
    const float warp = f.variant > 0.45f ? std::sin(q.y * 1.4f) * 0.3f : 0.0f;
    return bands(f, q.x * 0.7f + warp, 0.42f, 0.78f, 0.88f);
}

Color camo(const Finish& f, Vec2 q) {
    const float soft = f.variant < 0.4f ? 0.012f : 0.05f;
    // Three separate noise fields make blotches that overlap freely, dark over second and light
    // over both. The light field has the higher frequency, so its patches are smaller.
    const float n1 = fbm(q * 0.9f, 4, salt(f, 1));
    const float n2 = fbm(q * 0.9f + Vec2{13.1f, 7.7f}, 4, salt(f, 2));
    const float n3 = fbm(q * 1.7f + Vec2{3.3f, 9.1f}, 3, salt(f, 3));
    Color c = mix(f.base, f.second, step(n1, 0.52f, soft));
    c = mix(c, f.dark, step(n2, 0.6f, soft));
    return mix(c, f.light, step(n3, 0.66f, soft) * 0.9f);
}

// Hexagon centres form two rectangular grids, each 1 by the square root of 3, offset by half a
// cell. The point belongs to whichever of its two candidate centres, ca or cb, is nearer.
Color hex(const Finish& f, Vec2 q) {
    const Vec2 p = q * 2.4f;
    const Vec2 s{1, 1.7320508f};
    const Vec2 ca{std::floor(p.x / s.x) + 0.5f, std::floor(p.y / s.y) + 0.5f};
    const Vec2 cb{std::floor((p.x - 0.5f) / s.x) + 0.5f, std::floor((p.y - 1) / s.y) + 0.5f};
    const Vec2 la{p.x - ca.x * s.x, p.y - ca.y * s.y};
    const Vec2 lb{p.x - (cb.x + 0.5f) * s.x, p.y - (cb.y + 0.5f) * s.y};
    const bool first = dot(la, la) < dot(lb, lb);
    const Vec2 local = first ? la : lb;
    const Vec2 id = first ? ca : cb + Vec2{0.5f, 0.5f};
    // Distance from the centre measured towards the sides: 0 in the middle and 0.5 on each side,
    // so the dark outline starting near 0.45 has even width all round.
    const float edge =
        std::max(std::fabs(local.x) * 0.5f + std::fabs(local.y) * 0.8660254f, std::fabs(local.x));
    // Doubling makes half-cell ids whole before the cast. The first grid gives odd numbers, as 0.5
    // to 1, and the second even ones, so cells of the two grids don't share a hash.
    const float h = cellHash(static_cast<int>(id.x * 2), static_cast<int>(id.y * 2), salt(f, 4));
    Color cell = scaled(paletteColor(f, h), 1.08f - edge * 0.35f);
    return mix(cell, f.dark, step(edge, 0.45f, 0.02f));
}

Color waves(const Finish& f, Vec2 q) {
    const float y =
        q.y + std::sin(q.x * 1.7f + f.variant * 6) * 0.35f + std::sin(q.x * 3.9f) * 0.1f;
    // Each repeat runs from a dark line at t below 0.06, through a base to second ramp, to a light
    // crest above 0.88.
    const float t = fract(y * 0.9f);
    Color c = mix(f.base, f.second, smoothstep(0.1f, 0.85f, t));
    c = mix(c, f.light, step(t, 0.88f, 0.02f));
    return mix(c, f.dark, 1 - step(t, 0.06f, 0.02f));
}

Color fade(const Finish& f, Vec2 uv, Vec2 q) {
    const float wobble = (fbm(q * 0.5f, 3, salt(f, 5)) - 0.5f) * 0.35f;
    // uv.x from 0 to 1.5 becomes -0.05 to 1.05 before tilt and wobble, so the end colours are
    // fully reached. A variant of 0.5 gives no tilt, and other values lean the fade one way or the
    // other.
    const float t =
        clamp01(uv.x / 1.5f * 1.1f - 0.05f + (uv.y - 0.5f) * (f.variant - 0.5f) + wobble);
    // Both halves give exactly second at t = 0.5, so they join without a jump.
    const Color c = t < 0.5f ? mix(f.base, f.second, smoothstep(0, 0.5f, t))
                             : mix(f.second, f.light, smoothstep(0.5f, 1, t));
    return mix(c, f.dark, 0.25f * smoothstep(0.3f, 0.7f, std::fabs(uv.y - 0.5f)));
}

Color dots(const Finish& f, Vec2 uv, Vec2 q) {
    const Vec2 g = q * 2.4f;
    const Vec2 local{fract(g.x) - 0.5f, fract(g.y) - 0.5f};
    // Dots grow from 0.1 at the left to 0.4 at uv.x = 1.5. With the soft edge that is 0.43, still
    // under the half cell of 0.5, so no dot is clipped by its cell.
    const float radius = 0.1f + 0.3f * clamp01(uv.x / 1.5f);
    const float h =
        cellHash(static_cast<int>(std::floor(g.x)), static_cast<int>(std::floor(g.y)), salt(f, 6));
    const Color dot = h > 0.85f ? f.light : f.second;
    return mix(f.base, dot, 1 - step(length(local), radius, 0.03f));
}

Color marble(const Finish& f, Vec2 q) {
    const float n = fbm(q * 0.7f, 5, salt(f, 7));
    // Veins lie where the sine crosses zero, and the noise term bends those lines. The narrow vein
    // and the wider halo come from the same v, so the light glow follows the dark line.
    const float v = std::fabs(std::sin((q.x + q.y * 0.5f + n * 4.5f) * 2.2f));
    const float vein = 1 - smoothstep(0.0f, 0.07f, v);
    const float halo = 1 - smoothstep(0.0f, 0.35f, v);
    Color c = mix(f.base, f.second, fbm(q * 0.4f + Vec2{5, 5}, 3, salt(f, 8)));
    c = mix(c, f.light, halo * 0.35f);
    return mix(c, f.dark, vein * 0.85f);
}

Color digital(const Finish& f, Vec2 q) {
    // The small squares are half the size of the big ones, so four fill each big square. v is
    // constant inside a small square, which gives hard pixel edges without any step.
    const Vec2 big{std::floor(q.x * 2.6f), std::floor(q.y * 2.6f)};
    const Vec2 small{std::floor(q.x * 5.2f), std::floor(q.y * 5.2f)};
    const float v =
        0.65f * valueNoise(big * 0.45f, salt(f, 9)) +
        0.35f * cellHash(static_cast<int>(small.x), static_cast<int>(small.y), salt(f, 10));
    if (v < 0.34f) return f.dark;
    if (v < 0.52f) return f.base;
    if (v < 0.68f) return f.second;
    return f.light;
}

Color tiger(const Finish& f, Vec2 uv, Vec2 q) {
    const float t = q.x * 1.5f + fbm(Vec2{q.x * 0.6f, q.y * 1.5f}, 4, salt(f, 11)) * 3;
    const float s = std::sin(t * 2 * kPi) * 0.5f + 0.5f;
    // Slow noise moves the stripe threshold between about 0.55 and 0.9. A higher threshold leaves
    // less of the sine above it, so stripes swell and taper along their length.
    const float width = fbm(q * 0.8f, 3, salt(f, 12));
    const Color ground = mix(f.base, f.second, clamp01(uv.y * 1.2f - 0.1f));
    return mix(ground, f.dark, step(s, 0.55f + width * 0.35f, 0.03f));
}

Color weave(const Finish& f, Vec2 q) {
    const Vec2 g = q * (f.variant > 0.5f ? 5.0f : 3.2f);
    const int cx = static_cast<int>(std::floor(g.x));
    const int cy = static_cast<int>(std::floor(g.y));
    // A checkerboard decides which thread lies on top. The shading runs across that thread: full
    // colour in its middle, 35% at the cell borders, where the dark gap shows.
    const bool across = ((cx + cy) & 1) != 0;
    const float u = across ? fract(g.y) : fract(g.x);
    const float tube = std::sin(u * kPi);
    const Color thread = across ? f.base : f.second;
    return mix(f.dark, thread, 0.35f + 0.65f * tube);
}

Color plaid(const Finish& f, Vec2 q) {
    const float vx = fract(q.x * 0.8f);
    const float vy = fract(q.y * 0.8f);
    Color c = f.base;
    // Each band is only partly opaque, so crossings come out stronger: 0.55 once, but 0.55 + 0.45
    // * 0.55, about 0.8, where two bands meet.
    c = mix(c, f.second, 0.55f * (1 - step(vx, 0.32f)));
    c = mix(c, f.second, 0.55f * (1 - step(vy, 0.32f)));
    c = mix(c, f.light, 0.8f * (step(vx, 0.55f) - step(vx, 0.6f)));
    c = mix(c, f.light, 0.8f * (step(vy, 0.55f) - step(vy, 0.6f)));
    const float ruled = 1 - step(std::fabs(fract(q.y * 6.4f) - 0.5f), 0.06f, 0.02f);
    return mix(c, f.dark, 0.3f * (1 - ruled));
}

Color mosaic(const Finish& f, Vec2 q) {
    const Voronoi v = voronoi(q * 1.6f, salt(f, 13));
    // The low 16 bits of the cell number become 0..1. fract(h * 7.3) stretches the same value into
    // a brightness, so tiles of one colour still differ.
    const float h = static_cast<float>(v.cell & 0xFFFF) / 65535.0f;
    const bool molten = f.variant > 0.5f;
    Color cell = scaled(paletteColor(f, h), 0.85f + 0.3f * fract(h * 7.3f));
    if (molten) cell = mix(cell, f.dark, 0.45f);
    // f2 - f1 shrinks to zero where two cells are equally near, which is the border between tiles.
    const float grout = 1 - step(v.f2 - v.f1, 0.07f, 0.025f);
    return mix(cell, molten ? f.light : f.dark, grout);
}

Color contour(const Finish& f, Vec2 q) {
    const float n = fbm(q * 0.45f, 4, salt(f, 14));
    const float t = fract(n * 10);
    // min(t, 1 - t) is the distance to the nearest level on either side of the wrap: 0.98 and 0.02
    // both give 0.02, so the line is drawn on both sides of its level.
    const float line = 1 - step(std::min(t, 1 - t), 0.09f, 0.03f);
    const Color c = mix(f.base, f.second, smoothstep(0.3f, 0.7f, n));
    return mix(c, f.variant > 0.5f ? f.light : f.dark, line * 0.9f);
}

Color rings(const Finish& f, Vec2 q) {
    // q already contains the finish's shift and scale, so the centre is built from them too. At
    // scale 4 it lies 2.8 and 1.96 beyond the shift.
    const Vec2 centre = f.shift + Vec2{2.0f, 1.4f} * f.scale * 0.35f;
    const float r = length(q - centre);
    const float t = fract(r * 1.3f);
    Color c = mix(f.base, f.second, smoothstep(0.0f, 0.7f, t));
    c = mix(c, f.light, step(t, 0.82f, 0.02f) * (1 - step(t, 0.9f, 0.02f)));
    return mix(c, f.dark, 1 - step(t, 0.05f, 0.02f));
}

Color hatch(const Finish& f, Vec2 q) {
    const float shade = fbm(q * 0.5f, 4, salt(f, 15));
    const float a = std::fabs(fract((q.x + q.y) * 4.5f) - 0.5f);
    const float b = std::fabs(fract((q.x - q.y) * 4.5f) - 0.5f);
    const float lineA = 1 - step(a, 0.08f + 0.12f * shade, 0.03f);
    // The second direction appears only where shade passes 0.5, and starts thin, so tone builds
    // from single lines to cross-hatching.
    const float lineB = shade > 0.5f ? 1 - step(b, 0.05f + 0.2f * (shade - 0.5f), 0.03f) : 0.0f;
    const Color paper = mix(f.base, f.second, smoothstep(0.35f, 0.75f, shade) * 0.6f);
    return mix(paper, f.dark, std::max(lineA, lineB) * 0.85f);
}

Color circuit(const Finish& f, Vec2 q) {
    const float size = f.variant > 0.5f ? 2.2f : 3.0f;
    const Vec2 g = q * size;
    const int cx = static_cast<int>(std::floor(g.x));
    const int cy = static_cast<int>(std::floor(g.y));
    const Vec2 l{fract(g.x) - 0.5f, fract(g.y) - 0.5f};
    const float h1 = cellHash(cx, cy, salt(f, 16));
    const float h2 = cellHash(cx, cy, salt(f, 17));
    // Starts well beyond the trace width, so a cell whose hashes choose no line stays empty.
    // Straight traces run through the cell's middle and so meet those of neighbouring cells.
    float d = 1;
    if (h1 > 0.35f) d = std::min(d, std::fabs(l.y));
    if (h2 > 0.5f) d = std::min(d, std::fabs(l.x));
    // The factor turns the difference into the true distance from the diagonal, keeping all traces
    // equally thick. A diagonal needs h1 below 0.2, so it never shares a cell with the horizontal
    // line.
    if (h1 < 0.2f) d = std::min(d, std::fabs(l.x - l.y) * 0.7071f);
    const float trace = 1 - step(d, 0.06f, 0.02f);
    const float pad = h2 > 0.7f ? 1 - step(std::fabs(length(l) - 0.14f), 0.05f, 0.02f) : 0.0f;
    Color c = mix(f.base, f.dark, 0.35f * fbm(q * 0.6f, 2, salt(f, 18)));
    c = mix(c, f.light, trace);
    return mix(c, f.second, pad);
}

Color prism(const Finish& f, Vec2 q) {
    const Vec2 g = q * 1.3f;
    // a and b are slanted axes that divide the plane into rhombi. Each is cut where fa + fb = 1
    // into two triangles: 0.7 and 0.6 fall in the upper one. Doubling floor(a) leaves room for
    // upper in the hash.
    const float a = g.x + g.y * 0.57735f;
    const float b = g.y * 1.1547f;
    const float fa = fract(a);
    const float fb = fract(b);
    const int upper = fa + fb > 1 ? 1 : 0;
    const float h = cellHash(static_cast<int>(std::floor(a)) * 2 + upper,
                             static_cast<int>(std::floor(b)), salt(f, 19));
    const Color facet = scaled(paletteColor(f, h), 0.78f + 0.4f * fract(h * 11.7f));
    const float edge = std::min({fa, fb, std::fabs(1 - fa - fb)});
    return mix(facet, f.light, 0.6f * (1 - step(edge, 0.03f, 0.015f)));
}

Color patchwork(const Finish& f, Vec2 q) {
    const float row = std::floor(q.y * 1.1f);
    // Each row slides by its own random amount, so vertical seams don't line up from row to row.
    const float offset = cellHash(0, static_cast<int>(row), salt(f, 20));
    const float x = q.x * 0.85f + offset;
    const float col = std::floor(x);
    const float h = cellHash(static_cast<int>(col), static_cast<int>(row), salt(f, 21));
    const Color patch = scaled(paletteColor(f, h), 0.9f + 0.2f * fract(h * 5.1f));
    // Dividing by 0.85 and 1.1 brings both distances back to units of q, so seams and stitches are
    // equally wide on upright and level borders.
    const float border = std::min(std::min(fract(x), 1 - fract(x)) / 0.85f,
                                  std::min(fract(q.y * 1.1f), 1 - fract(q.y * 1.1f)) / 1.1f);
    const float seam = 1 - step(border, 0.03f, 0.01f);
    const bool along = std::min(fract(x), 1 - fract(x)) / 0.85f <
                       std::min(fract(q.y * 1.1f), 1 - fract(q.y * 1.1f)) / 1.1f;
    // Dashes must run along the nearest border: next to an upright one they are counted in q.y,
    // otherwise in q.x.
    const float dash = step(fract((along ? q.y : q.x) * 9), 0.5f, 0.05f);
    const float stitch = (1 - step(std::fabs(border - 0.07f), 0.015f, 0.01f)) * dash;
    return mix(mix(patch, f.dark, seam * 0.8f), f.light, stitch);
}

Color grain(const Finish& f, Vec2 q) {
    const float t = q.y * 2.4f + fbm(Vec2{q.x * 0.35f, q.y * 1.2f}, 5, salt(f, 22)) * 3.2f;
    const float ring = fract(t);
    const float fibre = valueNoise(Vec2{q.x * 2, q.y * 40}, salt(f, 23));
    Color c = mix(f.base, f.second, fbm(q * 0.3f, 2, salt(f, 24)) * 0.6f);
    // Dark builds up slowly over the ring and drops at once when t wraps, giving each ring one
    // soft and one sharp side.
    c = mix(c, f.dark, smoothstep(0.55f, 1.0f, ring) * 0.65f);
    return scaled(c, 0.92f + fibre * 0.14f);
}

Color rays(const Finish& f, Vec2 uv) {
    const Vec2 centre{0.3f + f.variant * 0.9f, 0.5f};
    const Vec2 d = uv - centre;
    // Maps the full turn to 0..1. The ray count below must stay a whole number, or the rays would
    // break where the angle jumps from 1 back to 0.
    const float angle = std::atan2(d.y, d.x) / (2 * kPi) + 0.5f;
    const float ray = step(fract(angle * 16), 0.5f, 0.03f);
    Color c = mix(f.base, f.second, ray);
    c = mix(f.light, c, smoothstep(0.0f, 0.35f, length(d)));
    return mix(c, f.dark, smoothstep(0.5f, 1.2f, length(d)) * 0.6f);
}

Color chevrons(const Finish& f, Vec2 q) {
    // The absolute value folds q.y into a zigzag of 0 to 0.5, which bends the bands by up to 1.1
    // or 0.6 of a repeat.
    const float t =
        q.x * 0.8f + std::fabs(fract(q.y * 0.7f) - 0.5f) * (f.variant > 0.5f ? 2.2f : 1.2f);
    return bands(f, t, 0.4f, 0.7f, 0.85f);
}

Color speckle(const Finish& f, Vec2 uv, Vec2 q) {
    const Color ground = mix(f.base, f.second, smoothstep(0.1f, 1.4f, uv.x + (uv.y - 0.5f) * 0.4f));
    const Voronoi v = voronoi(Vec2{q.x * 4.5f, q.y * 2.2f}, salt(f, 25));
    const float h = static_cast<float>(v.cell & 0xFFFF) / 65535.0f;
    // One hash sets both size and colour, so the light drops, with h above 0.6, are those with a
    // radius over 0.2.
    const float radius = 0.08f + 0.2f * h;
    const float drop = 1 - step(v.f1, radius, 0.03f);
    return mix(ground, h > 0.6f ? f.light : f.dark, drop * 0.9f);
}

}  // namespace

Color patternColor(const Finish& f, Vec2 uv, Vec2 q) {
    // With no default case, compilers can warn when a new pattern is not handled. Speckle, Count
    // and out-of-range values leave the switch and are painted as speckle.
    switch (f.pattern) {
        case Pattern::Stripes:
            return stripes(f, q);
        case Pattern::Camo:
            return camo(f, q);
        case Pattern::Hex:
            return hex(f, q);
        case Pattern::Waves:
            return waves(f, q);
        case Pattern::Fade:
            return fade(f, uv, q);
        case Pattern::Dots:
            return dots(f, uv, q);
        case Pattern::Marble:
            return marble(f, q);
        case Pattern::Digital:
            return digital(f, q);
        case Pattern::Tiger:
            return tiger(f, uv, q);
        case Pattern::Weave:
            return weave(f, q);
        case Pattern::Plaid:
            return plaid(f, q);
        case Pattern::Mosaic:
            return mosaic(f, q);
        case Pattern::Contour:
            return contour(f, q);
        case Pattern::Rings:
            return rings(f, q);
        case Pattern::Hatch:
            return hatch(f, q);
        case Pattern::Circuit:
            return circuit(f, q);
        case Pattern::Prism:
            return prism(f, q);
        case Pattern::Patchwork:
            return patchwork(f, q);
        case Pattern::Grain:
            return grain(f, q);
        case Pattern::Rays:
            return rays(f, uv);
        case Pattern::Chevrons:
            return chevrons(f, q);
        case Pattern::Speckle:
        case Pattern::Count:
            break;
    }
    return speckle(f, uv, q);
}

}  // namespace artgen
