#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Color.h"

namespace artgen {

// A picture of premultiplied colours; drawing composites into it.
class Image {
public:
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Source-over: c is straight, weighted by coverage.
    void blendOver(int x, int y, Color c, float coverage);
    // Destination-over: c is slid under what is already there.
    void blendUnder(int x, int y, Color c, float coverage);
    void multiplyAlpha(int x, int y, float factor);
    void paste(const Image& src, int dx, int dy);

    // Box filter by an integer factor.
    Image downscaled(int factor) const;
    // Straight RGBA, 8 bits a channel, rows top to bottom.
    std::vector<std::uint8_t> toRgba8() const;

private:
    struct Pixel {
        float r = 0, g = 0, b = 0, a = 0;
    };
    Pixel& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Pixel& at(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * width_ + x];
    }

    int width_;
    int height_;
    std::vector<Pixel> pixels_;
};

}  // namespace artgen
