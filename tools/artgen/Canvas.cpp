/*
 * Turns shapes given in design units into pixels of a supersampled image by way of signed
 * distances. A shape is first sampled into a Field, a rectangle of distances in output pixels;
 * painting, outlining and shadowing then turn those distances into coverage and blend colours into
 * the shared image. Sampling and painting both read the current scale and offset, so the transform
 * must be set first and stay unchanged between the two. Outlines and shadows are blended under
 * what is there, so they come after the shapes they belong to.
 */
#include "Canvas.h"

#include "Shape.h"

namespace artgen {
namespace {

// Running-sum box blur of one row or column at a time, zero outside.
void boxBlurPass(std::vector<float>& buf, int w, int h, int radius, bool horizontal) {
    const int lines = horizontal ? h : w;
    const int len = horizontal ? w : h;
    std::vector<float> line(static_cast<size_t>(len));
    // The window holds 2 * radius + 1 cells and is always divided by that full count, so values
    // fade towards the borders, where the missing cells count as zero.
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& {
            return horizontal ? buf[static_cast<size_t>(l) * w + i]
                              : buf[static_cast<size_t>(i) * w + l];
        };
        // Results are written back into buf, so the sum must read from a copy: cells still to be
        // dropped would otherwise already hold blurred values.
        for (int i = 0; i < len; ++i) line[static_cast<size_t>(i)] = at(i);
        float sum = 0;
        // Starts with the right half of the window for cell 0. With radius 2 that is cells 0 to 2;
        // moving to cell 1 adds cell 3 and has nothing to drop yet.
        for (int i = 0; i <= std::min(radius, len - 1); ++i) sum += line[static_cast<size_t>(i)];
        for (int i = 0; i < len; ++i) {
            at(i) = sum * norm;
            const int add = i + radius + 1;
            const int drop = i - radius;
            if (add < len) sum += line[static_cast<size_t>(add)];
            if (drop >= 0) sum -= line[static_cast<size_t>(drop)];
        }
    }
}

}  // namespace

float Field::at(int x, int y) const {
    x -= x0;
    y -= y0;
    if (x < 0 || y < 0 || x >= w || y >= h) return outside;
    return d[static_cast<size_t>(y) * w + x];
}

Vec2 Field::normal(int x, int y) const {
    const float c = at(x, y);
    // A neighbour beyond the rectangle reads as the huge outside value and would swamp the
    // gradient, so the centre's own distance stands in for it.
    auto side = [&](int sx, int sy) {
        const float v = at(sx, sy);
        return v >= outside ? c : v;
    };
    const Vec2 g{side(x + 1, y) - side(x - 1, y), side(x, y + 1) - side(x, y - 1)};
    const float len = length(g);
    // Where the distances are flat there is no direction to normalise, so the normal points
    // towards smaller y instead of dividing by almost zero.
    return len > 1e-6f ? g * (1 / len) : Vec2{0, -1};
}

void Field::minWith(const Field& other) {
    for (int y = 0; y < other.h; ++y) {
        for (int x = 0; x < other.w; ++x) {
            // Both rectangles are placed in the same supersampled canvas pixels, so the two
            // origins give the shift. Keeping the smaller distance joins the shapes; this field
            // does not grow, and cells of other that fall beyond it are dropped.
            const int tx = other.x0 + x - x0;
            const int ty = other.y0 + y - y0;
            if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
            float& mine = d[static_cast<size_t>(ty) * w + tx];
            mine = std::min(mine, other.d[static_cast<size_t>(y) * other.w + x]);
        }
    }
}

Canvas::Canvas(int width, int height, int supersample)
    : width_(width),
      height_(height),
      ss_(supersample),
      image_(width * supersample, height * supersample) {}

void Canvas::setTransform(float scale, Vec2 offset) {
    scale_ = scale;
    offset_ = offset;
}

void Canvas::fit(const Box& design, float margin, float maxHeight) {
    const float sx = (static_cast<float>(width_) - 2 * margin) / design.width();
    const float sy =
        std::min(static_cast<float>(height_) - 2 * margin, maxHeight) / design.height();
    // The tighter direction decides, which keeps the proportions. A 60 by 40 box on a 200 by 100
    // canvas with margin 10 allows 3 across and 2 down, so the scale is 2. The box needs a width
    // and height above zero.
    const float s = std::min(sx, sy);
    const Vec2 centre{(design.x0 + design.x1) / 2, (design.y0 + design.y1) / 2};
    setTransform(
        s, Vec2{static_cast<float>(width_) / 2, static_cast<float>(height_) / 2} - centre * s);
}

Vec2 Canvas::toDesign(float sx, float sy) const {
    const float inv = 1.0f / static_cast<float>(ss_);
    // Inverse of the transform, taken at the middle of a sample. With supersample 2, scale 1 and
    // no offset, sample 3 lies at 3.5 / 2 = 1.75.
    return Vec2{(sx + 0.5f) * inv - offset_.x, (sy + 0.5f) * inv - offset_.y} * (1 / scale_);
}

Field Canvas::sample(const Shape& shape, float marginPx) const {
    Field f;
    if (shape.empty()) return f;
    const Box& b = shape.bounds();
    const float ss = static_cast<float>(ss_);
    const int maxX = width_ * ss_;
    const int maxY = height_ * ss_;
    // The margin is added in output pixels before going to samples, and the edges round outwards
    // so that no touched sample is lost. Clamping to the canvas leaves an empty rectangle for a
    // shape wholly outside it.
    const int x0 = std::clamp(
        static_cast<int>(std::floor((b.x0 * scale_ + offset_.x - marginPx) * ss)), 0, maxX);
    const int y0 = std::clamp(
        static_cast<int>(std::floor((b.y0 * scale_ + offset_.y - marginPx) * ss)), 0, maxY);
    const int x1 = std::clamp(
        static_cast<int>(std::ceil((b.x1 * scale_ + offset_.x + marginPx) * ss)), 0, maxX);
    const int y1 = std::clamp(
        static_cast<int>(std::ceil((b.y1 * scale_ + offset_.y + marginPx) * ss)), 0, maxY);
    f.x0 = x0;
    f.y0 = y0;
    f.w = std::max(0, x1 - x0);
    f.h = std::max(0, y1 - y0);
    f.d.resize(static_cast<size_t>(f.w) * f.h);
    for (int y = 0; y < f.h; ++y) {
        for (int x = 0; x < f.w; ++x) {
            const Vec2 p = toDesign(static_cast<float>(x + x0), static_cast<float>(y + y0));
            // Distances come back in design units; one scale for both axes is what allows a plain
            // multiplication to turn them into output pixels.
            f.d[static_cast<size_t>(y) * f.w + x] = shape.distance(p) * scale_;
        }
    }
    return f;
}

Field Canvas::fullField(float outside) const {
    Field f;
    f.w = width_ * ss_;
    f.h = height_ * ss_;
    f.outside = outside;
    // Every cell starts as outside, which makes this a blank field that minWith can gather several
    // shapes into.
    f.d.assign(static_cast<size_t>(f.w) * f.h, outside);
    return f;
}

void Canvas::paint(const Field& field, const Fill& fill, Blend blend, bool clip) {
    const float ss = static_cast<float>(ss_);
    for (int y = field.y0; y < field.y0 + field.h; ++y) {
        for (int x = field.x0; x < field.x0 + field.w; ++x) {
            const float d = field.at(x, y);
            // The edge ramp is one sample wide and centred on distance 0. With supersample 2, a
            // distance of -0.25 gives full coverage, 0 gives half and 0.25 gives none.
            const float coverage = clip ? clamp01(0.5f - d * ss) : 1.0f;
            if (coverage <= 0) continue;
            Fragment frag;
            frag.p = toDesign(static_cast<float>(x), static_cast<float>(y));
            frag.pixel = {(static_cast<float>(x) + 0.5f) / ss, (static_cast<float>(y) + 0.5f) / ss};
            frag.d = d;
            frag.n = field.normal(x, y);
            const Color c = fill(frag);
            if (blend == Blend::Over) {
                image_.blendOver(x, y, c, coverage);
            } else {
                image_.blendUnder(x, y, c, coverage);
            }
        }
    }
}

void Canvas::fill(const Shape& shape, Color color) {
    // The margin of one pixel keeps the outer half of the edge ramp inside the sampled rectangle.
    paint(sample(shape, 1), [color](const Fragment&) { return color; });
}

}  // namespace artgen

namespace artgen {

void Canvas::outline(const Field& field, float widthPx, Color color) {
    for (int y = field.y0; y < field.y0 + field.h; ++y) {
        for (int x = field.x0; x < field.x0 + field.w; ++x) {
            const float d = field.at(x, y);
            // The line is solid up to a fifth of its width and then fades to nothing. The field
            // must have been sampled with a margin of at least widthPx, or its rectangle cuts the
            // line off.
            if (d <= 0 || d >= widthPx + 0.5f) continue;
            image_.blendUnder(x, y, color, 1 - smoothstep(widthPx * 0.2f, widthPx, d));
        }
    }
}

void Canvas::dropShadow(const Field& field, Vec2 offsetPx, float blurPx, Color color) {
    // Blurred at output resolution: the shadow is soft, so the supersampling buys nothing.
    const float ss = static_cast<float>(ss_);
    std::vector<float> cover(static_cast<size_t>(width_) * height_, 0.0f);
    // Each sample adds its part of one output pixel: with supersample 2, four covered samples of
    // 0.25 make 1.
    const float share = 1.0f / (ss * ss);
    for (int y = field.y0; y < field.y0 + field.h; ++y) {
        for (int x = field.x0; x < field.x0 + field.w; ++x) {
            cover[static_cast<size_t>(y / ss_) * width_ + x / ss_] +=
                clamp01(0.5f - field.at(x, y) * ss) * share;
        }
    }
    // Three box blurs in a row come close to a Gaussian. Each takes a third of the reach, so a
    // blur of 9 uses radius 3; the minimum of 1 keeps some softness for small values.
    const int radius = std::max(1, static_cast<int>(blurPx / 3));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(cover, width_, height_, radius, true);
        boxBlurPass(cover, width_, height_, radius, false);
    }
    const int dx = static_cast<int>(std::lround(offsetPx.x));
    const int dy = static_cast<int>(std::lround(offsetPx.y));
    for (int y = 0; y < height_ * ss_; ++y) {
        // Looks back from the target to its source, so the offset is subtracted. Sources beyond
        // the canvas are skipped rather than wrapped round.
        const int sy = y / ss_ - dy;
        if (sy < 0 || sy >= height_) continue;
        for (int x = 0; x < width_ * ss_; ++x) {
            const int sx = x / ss_ - dx;
            if (sx < 0 || sx >= width_) continue;
            const float a = cover[static_cast<size_t>(sy) * width_ + sx];
            if (a > 0.002f) image_.blendUnder(x, y, color, a);
        }
    }
}

}  // namespace artgen
