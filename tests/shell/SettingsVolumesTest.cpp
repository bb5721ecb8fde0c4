#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Slider.h"
#include "scene/MainScene.h"

namespace cr {
namespace {

// The game's own scene: its sliders drive the mix at once, and its clips are filed under the
// right control (the strip's ticks and its closing sounds share one source).
TEST(SettingsVolumesTest, TheSlidersSetEachClipsGainAsTheyMove) {
    auto services = Services::InMemory();
    Scene scene(*services);
    SceneConfig config;
    config.hubUrl = "http://127.0.0.1:1/hub";
    config.webUrl = "http://127.0.0.1:1";
    ASSERT_EQ(BuildMainScene(scene, config), "");
    scene.Tick(1.0 / 60);
    const std::string list = "/Canvas/Center/Settings/Viewport/List/";
    auto slide = [&](const std::string& row, float value) {
        scene.Find(list + row + "/Controls/" + row + "Slider")
            ->GetComponent<Slider>()
            ->SetValue(value);
    };
    slide("Sound", 0.5f);
    slide("WinSound", 0.25f);
    slide("Music", 0.125f);

    SoundMix& mix = services->soundMix();
    struct Case {
        const char* clip;
        float gain;
    } cases[] = {{"sounds/click", 0.5f},   {"sounds/tick", 0.5f},    {"sounds/wheel", 0.5f},
                 {"sounds/close1", 0.25f}, {"sounds/close2", 0.25f}, {"sounds/music", 0.125f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(mix.Gain(c.clip, 1), c.gain) << c.clip;
    EXPECT_FLOAT_EQ(services->prefs().GetFloat("sound"), 0.5f);
    EXPECT_FLOAT_EQ(services->prefs().GetFloat("winSound"), 0.25f);
    EXPECT_FLOAT_EQ(services->prefs().GetFloat("music"), 0.125f);

    // The (absent) time server's answer lands before the scene goes.
    for (int i = 0; i < 40; ++i) {
        services->mainThread.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace
}  // namespace cr
