#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>

#include "platform/Math.h"

namespace cr {

class UIGradient;

// Rounded rectangles, outlines and gradient fills set once into pictures of their size in
// pixels and copied after that: a copy costs a fraction of filling the shape again, above all in
// the software renderer. Plain shapes are white and tinted as they are drawn, so every card of
// one size shares one picture; a gradient's picture carries its colours.
class ShapeCache {
public:
    // A picture and where it lands: the shape's rectangle grown by the soft edge, in the
    // shape's local units.
    struct Placed {
        SDL_Texture* texture = nullptr;
        Rect local;
    };
    // What to set: a fill (`outlineWidth` 0) or an outline, of `rect` in local units drawn at
    // `pixelScale` pixels a unit; a gradient spans `gradientRect` and is multiplied by `base`.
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
        long lastUsed = 0;
        long pixels = 0;
    };
    static std::string Key(const Shape& shape, int width, int height);
    SDL_Texture* Render(const Shape& shape, int width, int height);

    SDL_Renderer* renderer_;
    bool targets_;
    std::unordered_map<std::string, Entry> entries_;
    long frame_ = 0;
    long rendered_ = 0;
    long heldPixels_ = 0;
};

}  // namespace cr
