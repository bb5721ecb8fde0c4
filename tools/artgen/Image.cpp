/*
 * Composites straight colours into a float buffer whose colour channels are already multiplied by
 * alpha, then shrinks it or converts it to bytes. Pixels outside the picture are skipped, so
 * callers may draw past its edges. The premultiplied form lasts until toRgba8 divides alpha back
 * out, which lets blending, fading and averaging add or scale the four channels alike.
 */
#include "Image.h"

#include <cmath>

#include "Geometry.h"

namespace artgen {

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

void Image::blendOver(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = clamp01(c.a * coverage);
    if (a <= 0) return;
    Pixel& p = at(x, y);
    const float keep = 1 - a;
    p.r = c.r * a + p.r * keep;
    p.g = c.g * a + p.g * keep;
    p.b = c.b * a + p.b * keep;
    p.a = a + p.a * keep;
}

void Image::blendUnder(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Pixel& p = at(x, y);
    // The new colour gets just the share the pixel has left: under an alpha of 0.75, an opaque
    // colour adds 0.25.
    const float a = clamp01(c.a * coverage) * (1 - p.a);
    if (a <= 0) return;
    p.r += c.r * a;
    p.g += c.g * a;
    p.b += c.b * a;
    p.a += a;
}

void Image::multiplyAlpha(int x, int y, float factor) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Pixel& p = at(x, y);
    p.r *= factor;
    p.g *= factor;
    p.b *= factor;
    p.a *= factor;
}

void Image::paste(const Image& src, int dx, int dy) {
    for (int y = 0; y < src.height_; ++y) {
        for (int x = 0; x < src.width_; ++x) {
            const int tx = x + dx;
            const int ty = y + dy;
            // Replaces the pixel instead of blending, so a transparent source pixel erases what
            // was here.
            if (tx >= 0 && ty >= 0 && tx < width_ && ty < height_) at(tx, ty) = src.at(x, y);
        }
    }
}

Image Image::downscaled(int factor) const {
    // Integer division drops a remainder: width 10 at factor 4 gives 2 columns, and the last two
    // source columns go unread.
    Image out(width_ / factor, height_ / factor);
    const float norm = 1.0f / static_cast<float>(factor * factor);
    for (int y = 0; y < out.height_; ++y) {
        for (int x = 0; x < out.width_; ++x) {
            Pixel sum;
            for (int sy = 0; sy < factor; ++sy) {
                for (int sx = 0; sx < factor; ++sx) {
                    const Pixel& p = at(x * factor + sx, y * factor + sy);
                    sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
                }
            }
            out.at(x, y) = {sum.r * norm, sum.g * norm, sum.b * norm, sum.a * norm};
        }
    }
    return out;
}

std::vector<std::uint8_t> Image::toRgba8() const {
    std::vector<std::uint8_t> out(pixels_.size() * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Pixel& p = pixels_[i];
        // Almost clear pixels become black with this guard, where a division would blow up
        // rounding noise.
        const float inv = p.a > 1e-6f ? 1.0f / p.a : 0.0f;
        out[i * 4 + 0] = byte(p.r * inv);
        out[i * 4 + 1] = byte(p.g * inv);
        out[i * 4 + 2] = byte(p.b * inv);
        out[i * 4 + 3] = byte(p.a);
    }
    return out;
}

}  // namespace artgen
