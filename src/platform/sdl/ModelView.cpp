/*
 * Rasterises one mesh at a time in software and puts the result on screen through a texture that
 * all models share. A draw finds the mesh by name, sizes the picture from the object's rectangle,
 * and uploads and paints just the boxes of pixels that matter. The picture and the texture keep
 * their contents between draws, so the box drawn last time must be known before the next one can
 * be sent. The texture is made anew when a picture outgrows it.
 */
#include "platform/sdl/ModelView.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/model3d/MeshRenderer.h"
#include "platform/sdl/ArtPath.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SceneWalk.h"

namespace cr {

ModelView::ModelView(SDL_Renderer* renderer, std::filesystem::path artDir, Log& log)
    : renderer_(renderer), artDir_(std::move(artDir)), log_(log) {}

ModelView::~ModelView() {
    // A texture belongs to its renderer, so this object has to go before the renderer is
    // destroyed.
    if (texture_) SDL_DestroyTexture(texture_);
}

// The name is entered with a null mesh before the file is read, so a failed load stays null: later
// calls return it at once, without another read or another warning.
const Mesh* ModelView::MeshNamed(const std::string& name) {
    auto [it, fresh] = meshes_.try_emplace(name);
    if (!fresh) return it->second.get();
    const std::filesystem::path file = ArtPath(artDir_, name, ".obj");
    auto mesh = std::make_unique<Mesh>();
    const std::string error =
        file.empty() ? "model " + name + " is outside the art folder" : LoadObjMesh(file, *mesh);
    if (error.empty())
        it->second = std::move(mesh);
    else
        log_.Warning(error);
    return it->second.get();
}

void ModelView::Draw(const WalkNode& node, const MeshRenderer& model, Painter& painter) {
    const Mesh* mesh = model.mesh.empty() ? nullptr : MeshNamed(model.mesh);
    if (!mesh) return;
    // One scale serves both axes: a box of 100 by 50 units at 1.5 pixels a unit gives a picture of
    // 150 by 75. A side that rounds to 0 ends the draw.
    const float scale = painter.PixelScale(node.toCanvas);
    const int width = static_cast<int>(std::lround(node.local.w * scale));
    const int height = static_cast<int>(std::lround(node.local.h * scale));
    if (width <= 0 || height <= 0) return;
    if (!texture_ || width > textureWidth_ || height > textureHeight_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width, height);
        // texture_ is null after a failure, so the next draw tries again.
        if (!texture_) {
            log_.Warning(std::string("cannot make the model's texture: ") + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        textureWidth_ = width;
        textureHeight_ = height;
        target_.Resize(0, 0);  // a new texture holds nothing yet: it takes the whole picture
    }
    // Only the model's box changes from frame to frame: the rest stays clear, in the picture
    // and in the texture alike, and is neither cleared, sent nor drawn.
    PixelBox changed;
    // PixelBox includes both its ends, hence the - 1 here and the + 1 where a width is taken from
    // it.
    if (target_.width != width || target_.height != height) {
        target_.Resize(width, height);
        changed = {0, 0, width - 1, height - 1};
    }
    // The box of the last picture has to be taken before the clearing and the new drawing; without
    // it, pixels the model has left would stay in the texture.
    changed.Add(target_.drawn);
    target_.Clear(0);
    const glm::mat4 turn = glm::mat4_cast(WorldRotation(model.gameObject()));
    rasterizer_.Draw(target_, InspectionCamera(width, height), *mesh, turn, model.drawnMaterial());
    changed.Add(target_.drawn);
    if (changed.empty()) return;
    const SDL_Rect area{changed.x0, changed.y0, changed.x1 - changed.x0 + 1,
                        changed.y1 - changed.y0 + 1};
    // The source is the picture, so offset and pitch go by its width, not the texture's: at width
    // 200, a box starting at (30, 10) begins at pixel 2030 with a pitch of 800 bytes.
    SDL_UpdateTexture(texture_, &area,
                      target_.color.data() + static_cast<std::size_t>(area.y) * width + area.x,
                      width * 4);
    const PixelBox& shown = target_.drawn;
    if (shown.empty()) return;
    const auto x = static_cast<float>(shown.x0), y = static_cast<float>(shown.y0);
    const auto w = static_cast<float>(shown.x1 - shown.x0 + 1),
               h = static_cast<float>(shown.y1 - shown.y0 + 1);
    // The picture fills just the top left of a larger texture, so shares are taken of the
    // texture's size: x 30 in a texture 200 wide is 0.15.
    const auto tw = static_cast<float>(textureWidth_), th = static_cast<float>(textureHeight_);
    const SDL_FRect uv{x / tw, y / th, w / tw, h / th};
    // Local rectangles grow upward, the picture's rows downward.
    const Rect part{node.local.x + x / scale,
                    node.local.y + (static_cast<float>(height) - y - h) / scale, w / scale,
                    h / scale};
    // With scale 2, a picture 100 high and a box at row 10, 40 high, the part starts (100 - 10 -
    // 40) / 2 = 25 units above the rectangle's bottom.
    painter.Texture(texture_, node.toCanvas, part, uv, {});
}

}  // namespace cr
