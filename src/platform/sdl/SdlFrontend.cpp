/*
 * Opens the window, owns the renderer with its caches and input, and drives the scene frame by
 * frame. Open starts the libraries and creates the window and renderer, so the constructor can
 * rely on both being there. Each Frame pumps input, ticks the scene and draws it; RunUntilQuit
 * repeats that at the target rate. Render leaves the finished picture unpresented, which lets
 * Screenshot read it back before it is shown. The view that Render fits to the window is kept for
 * the next round of input.
 */
#include "platform/sdl/SdlFrontend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <thread>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/sdl/LayerPictures.h"
#include "platform/sdl/ModelView.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/PointerInput.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/ShapeCache.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/WindowInput.h"

namespace cr {
namespace {

// The bars beside a canvas that does not match the window's shape.
constexpr SDL_Color kLetterbox{0x0B, 0x0C, 0x10, 0xFF};
// A frame after a stall (a dragged window, a debugger) counts at most this long, so nothing
// jumps across the screen.
constexpr double kLongestStep = 0.25;

// Sleeps until `deadline` on the performance counter: most of the way in the scheduler, the
// last millisecond or so in short yields, since sleeps overshoot.
void WaitUntil(Uint64 deadline, Uint64 frequency) {
    // With 5.4 ms left the whole-millisecond count is 5, so it sleeps 4 and looks at the clock
    // again. At 1 or 0 it only yields, until the deadline has passed.
    for (;;) {
        Uint64 now = SDL_GetPerformanceCounter();
        if (now >= deadline) return;
        Uint64 remainingMs = (deadline - now) * 1000 / frequency;
        if (remainingMs > 1)
            SDL_Delay(static_cast<Uint32>(remainingMs - 1));
        else
            std::this_thread::yield();
    }
}

}  // namespace

// Every failure undoes just what had been started by then, so a null result leaves nothing for the
// caller to close.
std::unique_ptr<SdlFrontend> SdlFrontend::Open(Scene& scene, const SdlOptions& options,
                                               std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    IMG_Init(IMG_INIT_PNG);
    // Pictures are scaled to the window: smooth them.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Without a graphics card the software renderer's frames go straight to the window; the
    // default would hand each one to a software OpenGL first, which costs as much as drawing
    // it. SDL_FRAMEBUFFER_ACCELERATION in the environment still decides.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // The hints come first because SDL consults them when it makes textures and the window's
    // surface.
    SDL_Window* window =
        SDL_CreateWindow("Caseroll", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = nullptr;
    if (window) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        // The message is built before the cleanup, whose own SDL calls could replace the error
        // text.
        error = std::string(window ? "cannot draw in the window: " : "cannot open the window: ") +
                SDL_GetError();
        if (window) SDL_DestroyWindow(window);
        IMG_Quit();
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The constructor is private, out of reach of make_unique. From here the frontend owns the
    // window and the renderer.
    return std::unique_ptr<SdlFrontend>(new SdlFrontend(scene, window, renderer, options));
}

// The order of creation follows the references: texts use the sprites, the scene renderer uses
// painter, sprites and texts, and window input uses the pointer.
SdlFrontend::SdlFrontend(Scene& scene, SDL_Window* window, SDL_Renderer* renderer,
                         const SdlOptions& options)
    : scene_(scene), maxFrames_(options.maxFrames), window_(window), renderer_(renderer) {
    Services& services = scene.services();
    // Half the opening size: 270 × 480 for the default 540 × 960.
    SDL_SetWindowMinimumSize(window_, options.width / 2, options.height / 2);
    sprites_ = std::make_unique<SpriteCache>(renderer_, options.artDir, services.log);
    texts_ = std::make_unique<TextCache>(renderer_,
                                         TextCache::Fonts{options.regularFont, options.boldFont},
                                         *sprites_, services.log);
    shapes_ = std::make_unique<ShapeCache>(renderer_);
    painter_ = std::make_unique<Painter>(renderer_);
    painter_->SetShapeCache(shapes_.get());
    sceneRenderer_ = std::make_unique<SceneRenderer>(*painter_, *sprites_, *texts_);
    models_ = std::make_unique<ModelView>(renderer_, options.artDir, services.log);
    sceneRenderer_->SetModelView(models_.get());
    layers_ = std::make_unique<LayerPictures>(renderer_);
    sceneRenderer_->SetLayerPictures(layers_.get());
    pointer_ = std::make_unique<PointerInput>(scene_);
    input_ = std::make_unique<WindowInput>(window_, *pointer_, scene_);
    // Desktop SDL starts with text input on; it belongs to a focused field only.
    SDL_StopTextInput();
    services.SetAudio(std::make_unique<SdlAudio>(options.artDir, services.log));
    // The handler holds the log and not this object; the destructor still removes it, since it
    // calls into SDL.
    services.application.urlOpener = [&log = services.log](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0)
            log.Warning("cannot open " + url + ": " + SDL_GetError());
    };
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    services.log.Debug(std::string("drawing with the ") + info.name + " renderer");
}

SdlFrontend::~SdlFrontend() {
    // The scene is only borrowed and can outlive the window, so it must not keep a handler that
    // needs SDL.
    scene_.services().application.urlOpener = nullptr;
    // Users go before what they use, and all caches before the renderer that their textures belong
    // to. Left to the members' own destruction, they would be released only after this body had
    // destroyed the renderer.
    input_.reset();
    pointer_.reset();
    sceneRenderer_.reset();
    layers_.reset();
    models_.reset();
    painter_.reset();
    shapes_.reset();
    texts_.reset();
    sprites_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    IMG_Quit();
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

long SdlFrontend::drawnObjects() const {
    return sceneRenderer_->drawnObjects();
}
long SdlFrontend::textsRendered() const {
    return texts_->rendered();
}

void SdlFrontend::Render() {
    int width = 0, height = 0;
    // The size is in output pixels, which on a high-DPI screen differ from the window's units.
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    view_ = CanvasView::Fit(width, height);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
    SDL_RenderClear(renderer_);
    painter_->Begin(view_);
    sceneRenderer_->Draw(scene_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Caches close the frame after the drawing is done: the sprite cache, for one, lets go only of
    // pictures not used in this frame, and it is the drawing that marks them used.
    texts_->EndFrame();
    shapes_->EndFrame();
    sprites_->EndFrame();
    layers_->EndFrame();
}

void SdlFrontend::Draw() {
    // A minimized window also leaves the caches' frame counts and the view as they were.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) return;
    Render();
    SDL_RenderPresent(renderer_);
}

void SdlFrontend::Frame(double deltaTime) {
    // Input is mapped through the view of the last Render, the picture the user was reacting to.
    // After a quit request this frame still ticks and draws; RunUntilQuit stops before the next.
    if (!input_->Pump(view_)) scene_.services().application.Quit();
    scene_.Tick(deltaTime);
    Draw();
}

void SdlFrontend::RunUntilQuit() {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 deadline = last;
    // No frame has been measured yet, so the first one counts as a sixtieth of a second.
    double step = 1.0 / 60;
    for (long n = 0; maxFrames_ < 0 || n < maxFrames_; ++n) {
        if (scene_.services().application.quitRequested()) return;
        Frame(std::min(step, kLongestStep));
        // Read every frame, so a changed rate takes effect at once. At zero or below nothing waits
        // and the deadline stands still; once a rate is set, the check for being far behind brings
        // it up to date.
        const int fps = scene_.services().application.targetFrameRate();
        if (fps > 0) {
            const Uint64 period = frequency / static_cast<Uint64>(fps);
            // The deadline advances from the previous deadline and not from the present time, so
            // small delays do not add up. At 50 frames a second, a frame finishing 3 ms late
            // leaves the next one 17 ms instead of 20.
            deadline += period;
            const Uint64 now = SDL_GetPerformanceCounter();
            if (now > deadline + period)
                deadline = now;  // far behind: start counting afresh rather than rush
            else
                WaitUntil(deadline, frequency);
        }
        // Measured after the wait, so the next step covers the whole frame, sleep included.
        const Uint64 now = SDL_GetPerformanceCounter();
        step = static_cast<double>(now - last) / static_cast<double>(frequency);
        last = now;
    }
}

// Returns an empty string on success, otherwise what failed. Layout is applied without a Tick, so
// the picture is current but no time passes in the scene.
std::string SdlFrontend::Screenshot(const std::filesystem::path& file) {
    scene_.ApplyLayout();
    Render();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    std::string error;
    // The chain stops at the first failure. Pixels are read before presenting, because the back
    // buffer's contents are not dependable afterwards.
    if (!shot)
        error = std::string("cannot hold the picture: ") + SDL_GetError();
    else if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                  shot->pitch) != 0)
        error = std::string("cannot read the window: ") + SDL_GetError();
    else if (IMG_SavePNG(shot, file.string().c_str()) != 0)
        error = "cannot write " + file.string() + ": " + IMG_GetError();
    // SDL accepts null here, so the path where no surface was made needs no check of its own.
    SDL_FreeSurface(shot);
    SDL_RenderPresent(renderer_);
    return error;
}

}  // namespace cr
