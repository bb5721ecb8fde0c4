#pragma once

#include <SDL.h>

#include "platform/KeyboardFocus.h"
#include "platform/Math.h"
#include "platform/sdl/CanvasView.h"

namespace cr {

class PointerInput;
class Scene;

// Turns the window's events into what the scene understands: the mouse and the first finger as
// one pointer in canvas units, the wheel, typed and pasted text for the focused input field.
// The keyboard's text input is on only while a field has the focus; otherwise Tab, Enter and
// Escape move and press the keyboard focus (KeyboardFocus).
class WindowInput {
public:
    WindowInput(SDL_Window* window, PointerInput& pointer, Scene& scene)
        : window_(window), pointer_(pointer), focus_(scene) {}

    // Handles every waiting event, with `view` placing the canvas in the window's pixels.
    // False once the player closed the window.
    bool Pump(const CanvasView& view);

private:
    void Handle(const SDL_Event& event);
    void Key(const SDL_KeyboardEvent& key);
    // Window coordinates (points) to canvas units; the drawable may have more pixels (high DPI).
    Vec2 FromWindow(int x, int y) const;
    Vec2 FromTouch(float x, float y) const;
    void FollowFocus();

    SDL_Window* window_;
    PointerInput& pointer_;
    KeyboardFocus focus_;
    CanvasView view_;
    bool quit_ = false;
    bool textInput_ = false;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
};

}  // namespace cr
