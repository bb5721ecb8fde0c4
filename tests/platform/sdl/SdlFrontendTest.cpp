// The window back end on SDL's dummy video driver: a window with no display, events pushed as
// the system would deliver them.
#include "platform/sdl/SdlFrontend.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"

namespace cr {
namespace {

// A scene of two widgets behind a real front end. Members are destroyed in reverse order of
// declaration, so the scene goes before the services it was built on, and TearDown drops the front
// end before both.
class SdlFrontendTest : public ::testing::Test {
protected:
    std::unique_ptr<Services> services = Services::InMemory();
    Scene scene{*services};
    std::unique_ptr<SdlFrontend> frontend;
    Button* button = nullptr;
    InputField* field = nullptr;
    int clicks = 0;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The canvas's upper half is a button, the lower half an input field; the default window
        // shows the canvas at half size, so the button is pixels 0..540 × 0..480.
        GameObject& b = scene.root().AddChild("Button");
        // Centre (540, 1440) and size 1080 × 960 cover canvas heights 960 to 1920. Canvas y grows
        // upwards and window y downwards, so at half size this becomes window rows 0 to 480.
        b.rect().Place({0, 0}, {540, 1440}, {1080, 960});
        b.AddComponent<Image>(Color{1, 0, 0, 1});
        button = &b.AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
        GameObject& f = scene.root().AddChild("Field");
        f.rect().Place({0, 0}, {540, 480}, {1080, 960});
        f.AddComponent<Image>(Color{0, 0, 1, 1});
        field = &f.AddComponent<InputField>();
        std::string error;
        frontend = SdlFrontend::Open(scene, {}, error);
        ASSERT_TRUE(frontend) << error;
        frontend->Frame(1.0 / 60);
    }
    void TearDown() override { frontend.reset(); }

    // SDL_PushEvent copies the event into its queue, so the address of this local is enough, and a
    // caller may change its own event and push it again.
    static void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // Finger positions are fractions of the window, not pixels: in the 540 × 960 window (0.5,
    // 0.25) is pixel (270, 240).
    static void Finger(Uint32 type, float x, float y, SDL_FingerID id = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
};

TEST_F(SdlFrontendTest, MouseAndFingerPressButtonsAlikeAndTheMouseSdlMakesOfAFingerIsIgnored) {
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 200);
    Mouse(SDL_MOUSEBUTTONUP, 280, 210);
    frontend->Frame(1.0 / 60);
    EXPECT_EQ(clicks, 1);

    // The first finger goes down and up on the button, from (270, 240) to about (281, 250), with
    // SDL's mouse copy following each step. The second finger lands on the field at row 720 while
    // the first is still held, and must neither end that press nor start another.
    Finger(SDL_FINGERDOWN, 0.5f, 0.25f);
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 0.5f, 0.75f, 2);  // a second finger does nothing
    Finger(SDL_FINGERUP, 0.52f, 0.26f);
    Mouse(SDL_MOUSEBUTTONUP, 280, 250, SDL_TOUCH_MOUSEID);
    frontend->Frame(1.0 / 60);
    EXPECT_EQ(clicks, 2) << "one press of a finger, one click";

    Finger(SDL_FINGERDOWN, 0.5f, 0.25f);
    Finger(SDL_FINGERUP, 0.5f, 0.9f);  // released over the field
    frontend->Frame(1.0 / 60);
    EXPECT_EQ(clicks, 2);

    Mouse(SDL_MOUSEBUTTONDOWN, 270, 200, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEBUTTONUP, 270, 200, SDL_TOUCH_MOUSEID);
    frontend->Frame(1.0 / 60);
    EXPECT_EQ(clicks, 2) << "the finger's events count, not their mouse copies";
}

TEST_F(SdlFrontendTest, ATappedFieldTakesTypedTextAndBackspaceUntilEnter) {
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 700);
    Mouse(SDL_MOUSEBUTTONUP, 270, 700);
    frontend->Frame(1.0 / 60);
    ASSERT_TRUE(field->focused);
    EXPECT_TRUE(SDL_IsTextInputActive()) << "the keyboard's text input follows the focus";
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // Text, Backspace and Return wait in the queue together and are handled in order within one
    // Frame: "Ёж!" loses its last character, then Return takes the focus away and leaves the rest.
    SDL_strlcpy(text.text.text, "Ёж!", sizeof(text.text.text));
    Push(text);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    Push(key);
    key.key.keysym.sym = SDLK_RETURN;
    Push(key);
    frontend->Frame(1.0 / 60);
    EXPECT_EQ(field->text(), "Ёж");
    EXPECT_FALSE(field->focused);
    // Another frame gives the front end the chance to see the lost focus and switch SDL's text
    // input off.
    frontend->Frame(1.0 / 60);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(SdlFrontendTest, AWiderWindowLetterBoxesTheCanvasAndPressesStillLandOnIt) {
    SDL_SetWindowSize(frontend->window(), 1000, 960);
    // One frame at the new size comes before the presses. The height still gives half scale, 960 /
    // 1920, so the canvas stays 540 wide and starts at (1000 - 540) / 2 = 230.
    frontend->Frame(1.0 / 60);
    auto file = std::filesystem::path(CASEROLL_BINARY_DIR) / "test-art" / "frontend-wide.png";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(frontend->Screenshot(file), "");
    SDL_Surface* shot = IMG_Load(file.string().c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1000);
    SDL_FreeSurface(shot);
    // The canvas is 540 pixels wide in the middle: 230 pixels of bar on either side.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Mouse(SDL_MOUSEBUTTONUP, 100, 200);
    frontend->Frame(1.0 / 60);
    EXPECT_EQ(clicks, 0) << "the bar is not the button";
    Mouse(SDL_MOUSEBUTTONDOWN, 240, 200);
    Mouse(SDL_MOUSEBUTTONUP, 240, 200);
    frontend->Frame(1.0 / 60);
    EXPECT_EQ(clicks, 1) << "just inside the canvas";
}

TEST_F(SdlFrontendTest, ScreenshotIsAPictureOfTheWindowAndClosingTheWindowQuits) {
    auto file = std::filesystem::path(CASEROLL_BINARY_DIR) / "test-art" / "frontend-shot.png";
    std::filesystem::create_directories(file.parent_path());
    // A picture left by an earlier run would otherwise hide a Screenshot that wrote nothing.
    std::filesystem::remove(file);
    ASSERT_EQ(frontend->Screenshot(file), "");
    SDL_Surface* shot = IMG_Load(file.string().c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    // The loaded PNG may have another layout. ARGB8888 gives one 32-bit word per pixel, so the
    // lookup below can divide the pitch, which is in bytes, by 4 and mask the alpha away.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    auto pixel = [&](int x, int y) {
        return static_cast<Uint32*>(rgb->pixels)[y * rgb->pitch / 4 + x] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(270, 100), 0xFF0000u) << "the button on top";
    EXPECT_EQ(pixel(270, 800), 0x0000FFu) << "the field below";
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(shot);
    EXPECT_NE(frontend->Screenshot("/no/such/folder/x.png"), "");

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Queued before the loop starts, because RunUntilQuit holds this thread and the test could not
    // push it later.
    Push(quit);
    frontend->RunUntilQuit();  // returns once the quit arrives
    EXPECT_TRUE(services->application.quitRequested());
}

}  // namespace
}  // namespace cr
