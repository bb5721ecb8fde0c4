#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>

#include "platform/Math.h"

namespace cr {

class GameObject;
class Painter;

// The pictures of the cached layers (CachedLayer): each layer's subtree drawn once, upright, with
// a record of everything drawn, so that it is drawn again only when that record changes.
class LayerPictures {
public:
    struct Picture {
        SDL_Texture* texture = nullptr;
        Rect local;  // where the picture lies in the layer's upright space
        int width = 0, height = 0;
        std::string drawn;  // what the picture shows, as the renderer recorded it
        long lastUsed = 0;
        long pixels = 0;
    };

    explicit LayerPictures(SDL_Renderer* renderer);
    ~LayerPictures();
    LayerPictures(const LayerPictures&) = delete;
    LayerPictures& operator=(const LayerPictures&) = delete;

    // The picture of the layer on `object`; a new one has no texture yet.
    Picture& Of(const GameObject& object);
    // Starts drawing `picture` anew to cover `bounds` (upright layer space) at `pixelScale`
    // pixels a unit: `painter` draws into it, through `place` (layer space to the painter's
    // canvas), until Finish. False when it cannot be drawn into (no render targets).
    bool Begin(Picture& picture, Rect bounds, float pixelScale, Painter& painter, Affine& place);
    void Finish(Picture& picture);
    void EndFrame();
    long rendered() const { return rendered_; }

private:
    SDL_Renderer* renderer_;
    bool targets_;
    SDL_Texture* previous_ = nullptr;
    std::unordered_map<const GameObject*, Picture> pictures_;
    long frame_ = 0;
    long heldPixels_ = 0;
    long rendered_ = 0;
};

}  // namespace cr
