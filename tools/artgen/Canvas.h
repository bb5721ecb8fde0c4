#pragma once

#include <functional>
#include <vector>

#include "Color.h"
#include "Geometry.h"
#include "Image.h"

namespace artgen {

class Shape;

// Signed distances of one shape over a pixel rectangle of the canvas, in output pixels.
struct Field {
    int x0 = 0;
    int y0 = 0;
    int w = 0;
    int h = 0;
    float outside = 1e6f;  // value beyond the rectangle
    std::vector<float> d;

    float at(int x, int y) const;
    // Outward unit normal from the neighbours.
    Vec2 normal(int x, int y) const;
    void minWith(const Field& other);
};

// What a fill sees at one pixel.
struct Fragment {
    Vec2 p;      // design units
    Vec2 pixel;  // output pixels
    float d;     // distance to the edge in output pixels, negative inside
    Vec2 n;      // outward normal
};

using Fill = std::function<Color(const Fragment&)>;

enum class Blend { Over, Under };

// Draws shapes given in design units into a supersampled picture.
class Canvas {
public:
    Canvas(int width, int height, int supersample);

    // Output pixel = design * scale + offset.
    void setTransform(float scale, Vec2 offset);
    // Fits a design box into the canvas leaving margin output pixels, centred, and no taller
    // than maxHeight output pixels.
    void fit(const Box& design, float margin, float maxHeight = 1e9f);
    float scale() const { return scale_; }
    Vec2 offset() const { return offset_; }

    Field sample(const Shape& shape, float marginPx) const;
    Field fullField(float outside) const;
    // Fills where the field is inside (anti-aliased), or everywhere in its rectangle when
    // clip is false (the fill's alpha then does the shaping).
    void paint(const Field& field, const Fill& fill, Blend blend = Blend::Over, bool clip = true);
    // Shorthand: shape in one flat colour.
    void fill(const Shape& shape, Color color);
    // A thin line just outside the field's edge, slid under what is drawn.
    void outline(const Field& field, float widthPx, Color color);
    // The field's shape blurred and moved by offsetPx, slid under what is drawn.
    void dropShadow(const Field& field, Vec2 offsetPx, float blurPx, Color color);

    Image result() const { return image_.downscaled(ss_); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    Vec2 toDesign(float sx, float sy) const;

    int width_;
    int height_;
    int ss_;
    float scale_ = 1;
    Vec2 offset_;
    Image image_;
};

}  // namespace artgen
