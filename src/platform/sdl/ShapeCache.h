#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>

#include "platform/Math.h"

namespace cr {

class UIGradient;

// Rounded rectangles, outlines and gradient fills set once into pictures of their size in
// pixels and copied after that: a copy costs a fraction of filling the shape again, above all in
// the software renderer. Each picture carries its colours, since a tinted copy costs the
// software renderer several times a plain one.
class ShapeCache {
public:
    // What lies inside a picture's border bands: the shape's solid colour, its transparent
    // middle (an outline), or pixels that need blending.
    enum class Interior { Blended, Opaque, Empty };
    // A picture and where it lands: the shape's rectangle grown by the soft edge, in the
    // shape's local units. Only the bands of `bandRows` rows at the top and bottom and
    // `bandColumns` columns at the sides hold soft edges and corners.
    struct Placed {
        SDL_Texture* texture = nullptr;
        Rect local;
        int width = 0, height = 0;
        int bandRows = 0, bandColumns = 0;
        Interior interior = Interior::Blended;
    };
    // What to set: a fill (`outlineWidth` 0) or an outline, of `rect` in local units drawn at
    // `pixelScale` pixels a unit, in colour `base`; a gradient spans `gradientRect` and is
    // multiplied by `base`.
    struct Shape {
        Rect rect;
        float radius = 0;
        float outlineWidth = 0;
        float pixelScale = 1;
        const UIGradient* gradient = nullptr;
        Rect gradientRect{};
        Color base{1, 1, 1, 1};
    };

    explicit ShapeCache(SDL_Renderer* renderer);
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // Empty when the shape should be drawn directly (no render targets, or too large).
    Placed Get(const Shape& shape);
    void EndFrame();
    // Pictures set so far.
    long rendered() const { return rendered_; }
    long heldPixels() const { return heldPixels_; }

    static constexpr int kLargestSide = 4096;

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int bandRows = 0, bandColumns = 0;
        Interior interior = Interior::Blended;
        long lastUsed = 0;
        long pixels = 0;
    };
    static std::string Key(const Shape& shape, int width, int height);
    static void SetBands(const Shape& shape, Entry& entry);
    SDL_Texture* Render(const Shape& shape, int width, int height);

    SDL_Renderer* renderer_;
    bool targets_;
    std::unordered_map<std::string, Entry> entries_;
    long frame_ = 0;
    long rendered_ = 0;
    long heldPixels_ = 0;
};

}  // namespace cr
