#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/model3d/MeshRasterizer.h"

namespace cr {

class Log;
class MeshRenderer;
class Painter;
struct WalkNode;

// Draws the 3D models of the scene: each is rasterised in software at the window's pixel size
// of its object's rectangle and shown through one streaming texture. Meshes come from the art
// folder (<art>/models/x.obj) and are read once; a missing one is logged and not drawn.
class ModelView {
public:
    ModelView(SDL_Renderer* renderer, std::filesystem::path artDir, Log& log);
    ~ModelView();
    ModelView(const ModelView&) = delete;
    ModelView& operator=(const ModelView&) = delete;

    void Draw(const WalkNode& node, const MeshRenderer& model, Painter& painter);

private:
    const Mesh* MeshNamed(const std::string& name);

    SDL_Renderer* renderer_;
    std::filesystem::path artDir_;
    Log& log_;
    std::map<std::string, std::unique_ptr<Mesh>> meshes_;  // null: could not be read
    RenderTarget target_;
    MeshRasterizer rasterizer_;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
};

}  // namespace cr
