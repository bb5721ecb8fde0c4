#pragma once

#include <SDL.h>

#include <vector>

#include "platform/Math.h"
#include "platform/sdl/CanvasView.h"
#include "platform/sdl/ShapeCache.h"

namespace cr {

class UIGradient;

// Draws shapes and pictures given in an object's local space (y up) onto the window: filled and
// outlined rounded rectangles with soft one-pixel edges, and textured quads, turned and scaled
// as the object is. Vertex colours carry the widget colour and its gradient.
class Painter {
public:
    // The colour of a vertex: a base colour times the blend of the widget's gradient there.
    struct Fill {
        Color color{1, 1, 1, 1};
        const UIGradient* gradient = nullptr;
        Rect gradientRect{};  // the widget's rectangle the gradient spans
        Color At(Vec2 local) const;
    };

    explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Starts a frame; `blend` is how shapes mix with what is below (none when setting a
    // picture of a shape).
    void Begin(const CanvasView& view, SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    // With a cache, shapes other than plain upright rectangles are set once and copied.
    void SetShapeCache(ShapeCache* shapes) { shapes_ = shapes; }
    ShapeCache* shapes() const { return shapes_; }
    const CanvasView& view() const { return view_; }
    // Limits drawing to a canvas rectangle (the innermost scroll viewport).
    void SetClip(const Rect& canvasClip);

    void FillRect(const Affine& toCanvas, Rect rect, float radius, const Fill& fill);
    void Outline(const Affine& toCanvas, Rect rect, float radius, float width, const Fill& fill);
    // `uv` is the part of the texture to show, in 0..1 with v down. `snap` puts an upright
    // quad on whole pixels, which keeps text crisp.
    void Texture(SDL_Texture* texture, const Affine& toCanvas, Rect rect, SDL_FRect uv,
                 const Fill& fill, bool snap = false);
    // A whole picture, turned and scaled as the object is: by the renderer's own turned copy
    // when only turned and evenly scaled (a fraction of a quad's cost in the software
    // renderer), else as a quad.
    void Picture(SDL_Texture* texture, const Affine& toCanvas, Rect rect);

    // Pixels per local unit along the object's axes (for sizes that must be whole pixels).
    float PixelScale(const Affine& toCanvas) const;
    SDL_Renderer* renderer() const { return renderer_; }

private:
    Affine ToPixels(const Affine& toCanvas) const;
    static bool Upright(const Affine& m);
    int CornerSegments(float radiusPixels) const;
    void Perimeter(Rect rect, float radius, int segments, std::vector<Vec2>& points);
    void AddVertex(const Affine& toPixels, Vec2 local, Color color, SDL_FPoint uv = {0, 0});
    void Flush(SDL_Texture* texture = nullptr);
    // Draws a shape from the cache; false when it must be drawn directly.
    bool FromCache(const Affine& toCanvas, Rect rect, float radius, float outlineWidth,
                   const Fill& fill);
    // Copies an upright, unscaled picture band by band; false when it must be drawn as a quad.
    bool CopyShape(const ShapeCache::Placed& placed, const Affine& toCanvas);

    SDL_Renderer* renderer_;
    ShapeCache* shapes_ = nullptr;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    CanvasView view_;
    SDL_Rect clip_{};
    bool clipSet_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> outer_, inner_, normals_;
};

}  // namespace cr
