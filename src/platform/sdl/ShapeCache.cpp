#include "platform/sdl/ShapeCache.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"
#include "platform/sdl/CacheTools.h"
#include "platform/sdl/Painter.h"
#include "platform/widgets/UIGradient.h"

namespace cr {
namespace {

// One pixel round the shape for its soft edge.
constexpr int kMargin = 1;

int Quarters(float pixels) {
    return static_cast<int>(std::lround(pixels * 4));
}

unsigned char Byte(float v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

void AppendColor(std::string& key, Color c) {
    for (float v : {c.r, c.g, c.b, c.a}) AppendBytes(key, Byte(v));
}

}  // namespace

ShapeCache::ShapeCache(SDL_Renderer* renderer)
    : renderer_(renderer), targets_(SDL_RenderTargetSupported(renderer) == SDL_TRUE) {}

ShapeCache::~ShapeCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
}

std::string ShapeCache::Key(const Shape& s, int width, int height) {
    std::string key;
    key.reserve(64);
    AppendBytes(key, width);
    AppendBytes(key, height);
    AppendBytes(key, Quarters(s.radius * s.pixelScale));
    AppendBytes(key, Quarters(s.outlineWidth * s.pixelScale));
    AppendColor(key, s.base);
    if (const UIGradient* g = s.gradient) {
        // A gradient's picture depends on its colours and on where the shape sits in the
        // gradient's rectangle.
        AppendColor(key, g->m_color1);
        AppendColor(key, g->m_color2);
        AppendBytes(key, g->m_angle);
        AppendBytes(key, g->m_ignoreRatio);
        for (float v : {s.rect.x - s.gradientRect.x, s.rect.y - s.gradientRect.y, s.gradientRect.w,
                        s.gradientRect.h})
            AppendBytes(key, Quarters(v * s.pixelScale));
    }
    return key;
}

ShapeCache::Placed ShapeCache::Get(const Shape& s) {
    const int width = static_cast<int>(std::ceil(s.rect.w * s.pixelScale - 0.01f)) + 2 * kMargin;
    const int height = static_cast<int>(std::ceil(s.rect.h * s.pixelScale - 0.01f)) + 2 * kMargin;
    if (!targets_ || s.pixelScale <= 0 || width > kLargestSide || height > kLargestSide) return {};
    auto [it, inserted] = entries_.try_emplace(Key(s, width, height));
    Entry& e = it->second;
    if (inserted) {
        e.texture = Render(s, width, height);
        if (!e.texture) {
            entries_.erase(it);
            return {};
        }
        e.width = width;
        e.height = height;
        SetBands(s, e);
        e.pixels = static_cast<long>(width) * height;
        heldPixels_ += e.pixels;
    }
    e.lastUsed = frame_;
    // Anchored at the top-left corner, as it was set.
    const float margin = kMargin / s.pixelScale;
    const float w = static_cast<float>(e.width) / s.pixelScale,
                h = static_cast<float>(e.height) / s.pixelScale;
    return {e.texture,  {s.rect.x - margin, s.rect.y + s.rect.h + margin - h, w, h},
            e.width,    e.height,
            e.bandRows, e.bandColumns,
            e.interior};
}

// The bands cover the margin, the soft edge, the corners' curves and an outline's ring, with a
// pixel to spare; inside them a fill is one colour (or its gradient) and an outline is empty.
void ShapeCache::SetBands(const Shape& s, Entry& e) {
    const float radius = s.radius * s.pixelScale, ring = s.outlineWidth * s.pixelScale;
    const int spare = 2 * kMargin + 1;
    e.bandRows = static_cast<int>(std::ceil(std::max(radius, ring))) + spare;
    e.bandColumns = static_cast<int>(std::ceil(ring)) + spare;
    if (s.outlineWidth > 0) {
        e.interior = Interior::Empty;
        return;
    }
    bool opaque = Byte(s.base.a) == 255;
    if (const UIGradient* g = s.gradient)
        opaque = opaque && Byte(g->m_color1.a) == 255 && Byte(g->m_color2.a) == 255;
    e.interior = opaque ? Interior::Opaque : Interior::Blended;
}

// Draws the shape with the ordinary painter into a cleared picture, writing colour and coverage
// as they are (no blending), so the soft edges keep their true colour.
SDL_Texture* ShapeCache::Render(const Shape& s, int width, int height) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_BlendMode blend;
    SDL_GetRenderDrawBlendMode(renderer_, &blend);
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    if (SDL_SetRenderTarget(renderer_, texture) != 0) {
        SDL_DestroyTexture(texture);
        targets_ = false;
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The software renderer mixes a soft edge's pixels with what the picture was cleared to:
    // cleared to the shape's own colour, unseen, they keep it.
    const Color clear = s.gradient ? Color{1, 1, 1, 1} : s.base;
    SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), 0);
    SDL_RenderClear(renderer_);

    Painter offscreen(renderer_);
    CanvasView view;
    view.scale = s.pixelScale;
    offscreen.Begin(view, SDL_BLENDMODE_NONE);
    const float margin = kMargin / s.pixelScale;
    const Affine place = Affine::Translate(
        {margin - s.rect.x, Scene::kCanvasSize.y - (s.rect.y + s.rect.h) - margin});
    Painter::Fill fill{s.base, s.gradient, s.gradientRect};
    if (s.outlineWidth > 0)
        offscreen.Outline(place, s.rect, s.radius, s.outlineWidth, fill);
    else
        offscreen.FillRect(place, s.rect, s.radius, fill);

    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++rendered_;
    return texture;
}

void ShapeCache::EndFrame() {
    ForgetUnused(entries_, ++frame_, heldPixels_, [](Entry& e) { SDL_DestroyTexture(e.texture); });
}

}  // namespace cr
