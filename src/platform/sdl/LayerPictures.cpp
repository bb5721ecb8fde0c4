#include "platform/sdl/LayerPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Scene.h"
#include "platform/sdl/CacheTools.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/ShapeCache.h"

namespace cr {
namespace {

// A pixel round the layer for soft edges that reach past its objects' boxes.
constexpr int kMargin = 1;

// Blending into a cleared picture leaves each pixel's colour multiplied by its coverage; divided
// back, the picture blends over the screen as its parts drawn one by one would.
void Unpremultiply(std::vector<Uint32>& pixels) {
    for (Uint32& p : pixels) {
        const Uint32 a = p >> 24;
        if (a == 0 || a == 255) continue;
        auto channel = [&](int shift) {
            return std::min<Uint32>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
        };
        p = (a << 24) | channel(16) | channel(8) | channel(0);
    }
}

}  // namespace

LayerPictures::LayerPictures(SDL_Renderer* renderer)
    : renderer_(renderer), targets_(SDL_RenderTargetSupported(renderer) == SDL_TRUE) {}

LayerPictures::~LayerPictures() {
    for (auto& [object, p] : pictures_) SDL_DestroyTexture(p.texture);
}

LayerPictures::Picture& LayerPictures::Of(const GameObject& object) {
    Picture& p = pictures_[&object];
    p.lastUsed = frame_;
    return p;
}

bool LayerPictures::Begin(Picture& p, Rect bounds, float pixelScale, Painter& painter,
                          Affine& place) {
    if (!targets_ || pixelScale <= 0) return false;
    const int width = static_cast<int>(std::ceil(bounds.w * pixelScale)) + 2 * kMargin;
    const int height = static_cast<int>(std::ceil(bounds.h * pixelScale)) + 2 * kMargin;
    if (width > ShapeCache::kLargestSide || height > ShapeCache::kLargestSide) return false;
    if (!p.texture || p.width != width || p.height != height) {
        SDL_DestroyTexture(p.texture);
        heldPixels_ -= p.pixels;
        p.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      width, height);
        p.width = p.texture ? width : 0;
        p.height = p.texture ? height : 0;
        p.pixels = static_cast<long>(p.width) * p.height;
        heldPixels_ += p.pixels;
        if (!p.texture) return false;
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        // Turned by nearest pixels, as the parts' own pictures were: smoothing a turned copy
        // costs the software renderer as much as drawing the parts.
        SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeNearest);
    }
    previous_ = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, p.texture) != 0) {
        targets_ = false;
        return false;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    CanvasView view;
    view.scale = pixelScale;
    painter.Begin(view);
    const float margin = kMargin / pixelScale;
    place = Affine::Translate(
        {margin - bounds.x, Scene::kCanvasSize.y - (bounds.y + bounds.h) - margin});
    const float w = static_cast<float>(width) / pixelScale,
                h = static_cast<float>(height) / pixelScale;
    p.local = {bounds.x - margin, bounds.y + bounds.h + margin - h, w, h};
    return true;
}

void LayerPictures::Finish(Picture& p) {
    std::vector<Uint32> pixels(static_cast<std::size_t>(p.width) *
                               static_cast<std::size_t>(p.height));
    const int pitch = p.width * 4;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), pitch) ==
        0) {
        Unpremultiply(pixels);
        SDL_UpdateTexture(p.texture, nullptr, pixels.data(), pitch);
    }
    SDL_SetRenderTarget(renderer_, previous_);
    ++rendered_;
}

void LayerPictures::EndFrame() {
    ForgetUnused(pictures_, ++frame_, heldPixels_,
                 [](Picture& p) { SDL_DestroyTexture(p.texture); });
}

}  // namespace cr
