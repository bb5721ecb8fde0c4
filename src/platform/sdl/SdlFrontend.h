#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Frontend.h"
#include "platform/sdl/CanvasView.h"

namespace cr {

class LayerPictures;
class ModelView;
class Painter;
class PointerInput;
class SceneRenderer;
class ShapeCache;
class SpriteCache;
class TextCache;
class WindowInput;

struct SdlOptions {
    std::filesystem::path artDir;
    // DejaVu Sans, which has Cyrillic; Bold for headings and money.
    std::filesystem::path regularFont = CASEROLL_FONT_DIR "/DejaVuSans.ttf";
    std::filesystem::path boldFont = CASEROLL_FONT_DIR "/DejaVuSans-Bold.ttf";
    int width = 540, height = 960;
    // RunUntilQuit stops after this many frames when it is not negative.
    long maxFrames = -1;
};

// The window back end: a portrait window, resizable and high-DPI aware, in which the
// 1080 × 1920 canvas is scaled to fit and letter-boxed; mouse, touch and keyboard drive the
// scene; SDL_mixer plays its sounds (installed as the scene's audio device).
class SdlFrontend final : public Frontend {
public:
    // Opens the window; null with `error` set when there is no display or no renderer.
    static std::unique_ptr<SdlFrontend> Open(Scene& scene, const SdlOptions& options,
                                             std::string& error);
    ~SdlFrontend() override;

    // Input, the scene's Tick and drawing, unpaced: scripts and benchmarks step it.
    void Frame(double deltaTime) override;
    // Frames paced to the application's target frame rate, each as long as the last took.
    void RunUntilQuit() override;
    // Draws the scene as it is now and writes the window's pixels as a PNG.
    std::string Screenshot(const std::filesystem::path& file) override;
    Scene& scene() override { return scene_; }

    // Draws and presents the scene without advancing it.
    void Draw();
    // Objects whose widgets the last Draw drew; text and shape pictures set so far.
    long drawnObjects() const;
    long textsRendered() const;
    long shapesRendered() const;
    SDL_Window* window() const { return window_; }

private:
    SdlFrontend(Scene& scene, SDL_Window* window, SDL_Renderer* renderer,
                const SdlOptions& options);
    void Render();

    Scene& scene_;
    long maxFrames_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    CanvasView view_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<ShapeCache> shapes_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<SceneRenderer> sceneRenderer_;
    std::unique_ptr<ModelView> models_;
    std::unique_ptr<LayerPictures> layers_;
    std::unique_ptr<PointerInput> pointer_;
    std::unique_ptr<WindowInput> input_;
};

}  // namespace cr
