/*
 * Drives the loading screen frame by frame and checks its language choice, its moving caption, its
 * tips and its end. The two static rules, system language and next caption, are tested as plain
 * tables. In the fixture a test first sets preferences, random numbers or the audio device, then
 * calls Build, then lets Run pass game time. That order matters, since the first frame already
 * stores a language and picks a tip.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/AudioSource.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "shell/LoadApp.h"

namespace cr {
namespace {

// Russian, Ukrainian and Belarusian lead to RU; other codes, an empty one included, fall back to
// EN.
TEST(LoadAppLanguage, SystemLanguageRule) {
    struct Case {
        const char* system;
        const char* stored;
    } cases[] = {
        {"ru", "RU"}, {"uk", "RU"}, {"be", "RU"}, {"pl", "EN"},
        {"en", "EN"}, {"kk", "EN"}, {"", "EN"},
    };
    for (auto& c : cases) EXPECT_EQ(LoadApp::LanguageForSystem(c.system), c.stored) << c.system;
}

// The dots go from one to three and back to one. A Russian caption in English mode becomes "Load."
// with a single dot, whereas an English caption in Russian mode is returned unchanged, so the
// switch works in one direction only.
TEST(LoadAppCaption, Cycles) {
    struct Case {
        const char* from;
        bool russian;
        const char* to;
    } cases[] = {
        {"загрузка.", true, "загрузка.."},  {"загрузка..", true, "загрузка..."},
        {"загрузка...", true, "загрузка."}, {"Load.", true, "Load."},
        {"Load.", false, "Load.."},         {"Load..", false, "Load..."},
        {"Load...", false, "Load."},        {"загрузка.", false, "Load."},
    };
    for (auto& c : cases) EXPECT_EQ(LoadApp::NextCaption(c.from, c.russian), c.to) << c.from;
}

class LoadAppTest : public ::testing::Test {
protected:
    std::unique_ptr<Services> services = Services::InMemory();
    Scene scene{*services};
    LoadApp* load = nullptr;
    Text* caption = nullptr;
    Text* tip = nullptr;
    Slider* progress = nullptr;
    AudioSource* music = nullptr;

    // A loading screen of `seconds` behind a text that follows the language.
    void Build(float seconds, std::vector<Tips> tips) {
        GameObject& screen = scene.root().AddChild("LoadScreen");
        load = &screen.AddComponent<LoadApp>();
        load->tips = std::move(tips);
        caption = &screen.AddChild("LoadText").AddComponent<Text>("загрузка.");
        tip = &screen.AddChild("Tips").AddComponent<Text>();
        progress = &screen.AddChild("Progress").AddComponent<Slider>();
        // The slider's maximum carries the loading time in seconds: with 1.5 the bar is full after
        // about 1.5 seconds of frames.
        progress->maxValue = seconds;
        music = &scene.root().AddChild("Music").AddComponent<AudioSource>("sounds/music", true);
        load->loadText = *caption;
        load->tipsText = *tip;
        load->progrexSlider = *progress;
        load->fon = *music;
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole
        // number does not lose one. 0.27 seconds is 16.2 and runs 16 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) scene.Tick(1.0 / 60);
    }
};

TEST_F(LoadAppTest, FirstLaunchStoresTheSystemLanguageBeforeLaterObjectsWake) {
    services->application.SetSystemLanguage("uk");
    Build(1, {{"ру", "en"}});
    // A single frame must be enough both to store the language and to show a tip in it.
    Run(1.0 / 60);
    EXPECT_EQ(services->prefs().GetString("Language"), "RU");
    EXPECT_EQ(tip->text(), "ру") << "the first tip is in the language just chosen";
}

TEST_F(LoadAppTest, AStoredLanguageWinsOverTheSystemOne) {
    services->prefs().SetString("Language", "EN");
    services->application.SetSystemLanguage("ru");
    Build(1, {{"ру", "en"}});
    Run(1.0 / 60);
    EXPECT_EQ(services->prefs().GetString("Language"), "EN");
    EXPECT_EQ(tip->text(), "en");
}

TEST_F(LoadAppTest, CaptionSwitchesToEnglishAndCyclesEveryQuarterSecond) {
    services->prefs().SetString("Language", "EN");
    Build(10, {{"ру", "en"}});
    // 15 frames only reach the quarter second, and the caption changes once it is passed, on the
    // 16th. That first change replaces the Russian word, and the next 16 frames bring the second
    // dot.
    Run(0.25);
    EXPECT_EQ(caption->text(), "загрузка.") << "not past a quarter second yet";
    Run(1.0 / 60);
    EXPECT_EQ(caption->text(), "Load.");
    Run(0.27);
    EXPECT_EQ(caption->text(), "Load..");
    // A switch to Russian mid-way leaves an English caption alone.
    services->prefs().SetString("Language", "RU");
    Run(1);
    EXPECT_EQ(caption->text(), "Load..");
}

TEST_F(LoadAppTest, ANewTipEveryTwoSecondsFromTheWholePool) {
    services->prefs().SetString("Language", "RU");
    // The scripted numbers are indexes into the two tips: b, b again, then the first one, which is
    // shown as "A" because the language has changed by then.
    services->random.Script({1, 1, 0});
    Build(10, {{"a", "A"}, {"b", "B"}});
    Run(1.0 / 60);
    EXPECT_EQ(tip->text(), "b");
    Run(2);
    EXPECT_EQ(tip->text(), "b") << "a repeat is allowed";
    services->prefs().SetString("Language", "EN");
    Run(2.05);
    EXPECT_EQ(tip->text(), "A") << "in the language of the moment";
}

TEST_F(LoadAppTest, FullBarStartsTheMusicAndRemovesTheScreen) {
    services->prefs().SetString("Language", "EN");
    auto device = std::make_unique<SilentAudio>();
    // Ownership moves to services on the next line; the raw pointer is kept only to count plays
    // and is valid while services holds the device.
    auto* audio = device.get();
    services->SetAudio(std::move(device));
    Build(1.5f, {{"a", "A"}});
    scene.root().AddChild("Menu");
    Run(1.0 / 60);
    std::string drawnLast;
    // Children are drawn in order, so the last one lies on top. Menu was added after the screen,
    // which must therefore have moved itself to the end.
    for (auto& child : scene.root().children()) drawnLast = child.name();
    EXPECT_EQ(drawnLast, "LoadScreen") << "the screen covers what was built after it";
    // Together with the first frame this makes 85 frames, about 1.42 s, just short of the full
    // bar. The next 12 bring it to about 1.62 s, past the 1.5.
    Run(1.4);
    ASSERT_NE(scene.Find("LoadScreen"), nullptr);
    EXPECT_EQ(audio->plays(), 0);
    Run(0.2);
    EXPECT_EQ(scene.Find("LoadScreen"), nullptr);
    EXPECT_EQ(audio->plays(), 1) << "the music starts once";
    Run(1);
    EXPECT_EQ(audio->plays(), 1);
}

}  // namespace
}  // namespace cr
