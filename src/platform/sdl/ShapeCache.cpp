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
    if (const UIGradient* g = s.gradient) {
        // A gradient's picture depends on its colours and on where the shape sits in the
        // gradient's rectangle.
        for (Color c : {g->m_color1, g->m_color2, s.base})
            for (float v : {c.r, c.g, c.b, c.a})
                AppendBytes(key, static_cast<unsigned char>(std::lround(v * 255)));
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
        e.pixels = static_cast<long>(width) * height;
        heldPixels_ += e.pixels;
    }
    e.lastUsed = frame_;
    // Anchored at the top-left corner, as it was set.
    const float margin = kMargin / s.pixelScale;
    const float w = static_cast<float>(e.width) / s.pixelScale,
                h = static_cast<float>(e.height) / s.pixelScale;
    return {e.texture, {s.rect.x - margin, s.rect.y + s.rect.h + margin - h, w, h}};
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
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 0);
    SDL_RenderClear(renderer_);

    Painter offscreen(renderer_);
    CanvasView view;
    view.scale = s.pixelScale;
    offscreen.Begin(view, SDL_BLENDMODE_NONE);
    const float margin = kMargin / s.pixelScale;
    const Affine place = Affine::Translate(
        {margin - s.rect.x, Scene::kCanvasSize.y - (s.rect.y + s.rect.h) - margin});
    Painter::Fill fill{s.gradient ? s.base : Color{}, s.gradient, s.gradientRect};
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
