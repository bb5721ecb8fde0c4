/*
 * Drains SDL's event queue and passes it on in canvas units: pointer, wheel and text events to the
 * pointer input, and keys either there or to the keyboard focus, depending on whether a field is
 * focused. Pump stores the view first, because the coordinate conversions read it, and matches
 * SDL's text input to the focus last. Once a quit event arrives, every later Pump returns false
 * too.
 */
#include "platform/sdl/WindowInput.h"

#include <string>

#include "platform/sdl/PointerInput.h"

namespace cr {
namespace {

// SDL stamps events in milliseconds: 2500 becomes 2.5.
double Seconds(Uint32 timestamp) {
    return static_cast<double>(timestamp) / 1000.0;
}

}  // namespace

bool WindowInput::Pump(const CanvasView& view) {
    view_ = view;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    pointer_.Update();
    // Runs after the events and the update, so it sees the focus they leave behind.
    FollowFocus();
    return !quit_;
}

Vec2 WindowInput::FromWindow(int x, int y) const {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &pw, &ph);
    // A window 800 wide with 1600 pixels of output gives 2, so x = 100 becomes pixel 200. A window
    // of size zero falls back to 1 rather than dividing by zero.
    float sx = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1;
    float sy = h > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1;
    return view_.ToCanvas({static_cast<float>(x) * sx, static_cast<float>(y) * sy});
}

// Fingers come in 0..1 of the window.
Vec2 WindowInput::FromTouch(float x, float y) const {
    // Touch positions are fractions already, so the output size alone scales them and the window
    // size is not needed.
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &pw, &ph);
    return view_.ToCanvas({x * static_cast<float>(pw), y * static_cast<float>(ph)});
}

void WindowInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        // SDL also reports fingers as a mouse; the finger events below handle those.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointer_.Down(FromWindow(e.button.x, e.button.y), Seconds(e.button.timestamp));
            break;
        case SDL_MOUSEMOTION:
            // While a finger holds the pointer, a mouse that moves must not drag it away.
            if (e.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_)
                pointer_.Move(FromWindow(e.motion.x, e.motion.y), Seconds(e.motion.timestamp));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointer_.Up(FromWindow(e.button.x, e.button.y), Seconds(e.button.timestamp));
            break;
        case SDL_MOUSEWHEEL: {
            // The wheel acts where the mouse is now, asked for separately from the event's scroll
            // amounts.
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // A flipped wheel reports opposite signs; negating both axes gives one direction for
            // either setting.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            pointer_.Wheel(FromWindow(x, y), {e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            break;
        }
        // One finger at a time drives the pointer; a second one does nothing.
        case SDL_FINGERDOWN:
            // A finger is also ignored while the mouse holds the pointer down, so a press is not
            // started twice. finger_ means something only while fingerDown_ is set.
            if (!fingerDown_ && !pointer_.pointerDown()) {
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                pointer_.Down(FromTouch(e.tfinger.x, e.tfinger.y), Seconds(e.tfinger.timestamp));
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == finger_)
                pointer_.Move(FromTouch(e.tfinger.x, e.tfinger.y), Seconds(e.tfinger.timestamp));
            break;
        case SDL_FINGERUP:
            // Lifting another finger must not end the press of the one being followed.
            if (fingerDown_ && e.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                pointer_.Up(FromTouch(e.tfinger.x, e.tfinger.y), Seconds(e.tfinger.timestamp));
            }
            break;
        case SDL_WINDOWEVENT:
            // The release may go to another window, so the press is cancelled rather than left
            // hanging. A late lift of that finger is then ignored.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                fingerDown_ = false;
                pointer_.Cancel();
            }
            break;
        case SDL_TEXTINPUT:
            pointer_.TypeText(e.text.text);
            break;
        case SDL_KEYDOWN:
            Key(e.key);
            break;
        default:
            break;
    }
}

void WindowInput::Key(const SDL_KeyboardEvent& key) {
    switch (key.keysym.sym) {
        case SDLK_BACKSPACE:
            pointer_.Backspace();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (pointer_.focused())
                pointer_.Submit();
            else
                focus_.Press();
            break;
        case SDLK_ESCAPE:
            // Escape submits a focused field just as Enter does; it reaches the keyboard focus
            // only when no field is focused.
            if (pointer_.focused())
                pointer_.Submit();
            else
                focus_.Escape();
            break;
        case SDLK_TAB:
            if (!pointer_.focused()) focus_.Next((key.keysym.mod & KMOD_SHIFT) != 0);
            break;
        case SDLK_v:
            // Either Ctrl or the GUI key (Command on a Mac) pastes.
            if ((key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) && SDL_HasClipboardText()) {
                char* text = SDL_GetClipboardText();
                if (text) pointer_.Paste(text);
                // SDL allocates the clipboard text, so it goes back through SDL_free, after Paste
                // has used it.
                SDL_free(text);
            }
            break;
        default:
            break;
    }
}

void WindowInput::FollowFocus() {
    bool want = pointer_.focused() != nullptr;
    // SDL is called only when the focus appears or goes, not every frame.
    if (want == textInput_) return;
    textInput_ = want;
    if (want)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace cr
