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
    if (texture_) SDL_DestroyTexture(texture_);
}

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
    const float scale = painter.PixelScale(node.toCanvas);
    const int width = static_cast<int>(std::lround(node.local.w * scale));
    const int height = static_cast<int>(std::lround(node.local.h * scale));
    if (width <= 0 || height <= 0) return;
    if (!texture_ || width > textureWidth_ || height > textureHeight_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture_) {
            log_.Warning(std::string("cannot make the model's texture: ") + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        textureWidth_ = width;
        textureHeight_ = height;
    }
    if (target_.width != width || target_.height != height) target_.Resize(width, height);
    target_.Clear(0);
    const glm::mat4 turn = glm::mat4_cast(WorldRotation(model.gameObject()));
    rasterizer_.Draw(target_, InspectionCamera(width, height), *mesh, turn, model.drawnMaterial());
    const SDL_Rect area{0, 0, width, height};
    SDL_UpdateTexture(texture_, &area, target_.color.data(), width * 4);
    const SDL_FRect uv{0, 0, static_cast<float>(width) / static_cast<float>(textureWidth_),
                       static_cast<float>(height) / static_cast<float>(textureHeight_)};
    painter.Texture(texture_, node.toCanvas, node.local, uv, {});
}

}  // namespace cr
