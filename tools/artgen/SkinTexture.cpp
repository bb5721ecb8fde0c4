#include "SkinTexture.h"

namespace artgen {

Image paintSkinTexture(const Finish& finish, int size) {
    Image image(size, size);
    // The flat picture shows a weapon about a picture height and a half long.
    const float uvPerPixel = 1.5f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vec2 uv{(static_cast<float>(x) + 0.5f) * uvPerPixel,
                          (static_cast<float>(y) + 0.5f) * uvPerPixel};
            image.blendOver(x, y, withAlpha(finish.at(uv, 1.3f), 1), 1);
        }
    }
    return image;
}

}  // namespace artgen
