/*
 * Checks that the settings screen stores each choice in the preferences and applies it, at once or
 * when the next screen starts, and that the frame counter counts by windows of time. A GameRun
 * builds a new scene around one settings object, over Services that the fixture owns, so ending
 * one run and building another over the same store plays a restart of the game. Stored values must
 * be written before the GameRun is built, because its constructor already runs the first tick.
 * Tests that loop over cases replace the Services, which gives each case an empty store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UIGradient.h"
#include "shell/FPS.h"
#include "shell/SettingsGames.h"

namespace cr {
namespace {

// Differs from all three presets, so a background that was left alone can be told from one that
// took a preset.
const Color kSceneColor{0.1f, 0.1f, 0.1f, 1};
const Color kPresetColors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

// One run of the game: a settings screen over the store that outlives it.
struct GameRun {
    // Holds the objects behind the pointers below, so none of them may be used after the run has
    // ended.
    Scene scene;
    SettingsGames* settings = nullptr;
    UIGradient* background[2] = {};
    Slider* sound = nullptr;
    Slider* winSound = nullptr;
    Slider* musicSlider = nullptr;
    Image* flag = nullptr;
    Text* limitLabel = nullptr;

    // Gives every widget its scene value and links it to the settings object before the only tick,
    // so whatever the settings do at start finds all of them in place.
    explicit GameRun(Services& services) : scene(services) {
        GameObject& object = scene.root().AddChild("SettingsGames");
        settings = &object.AddComponent<SettingsGames>();
        for (auto*& widget : background) {
            widget = &scene.root().AddChild("Background").AddComponent<UIGradient>();
            widget->m_color1 = kSceneColor;
            settings->bg.emplace_back(*widget);
        }
        for (const Color& color : kPresetColors) {
            auto& preset = scene.root().AddChild("Preset").AddComponent<UIGradient>();
            preset.m_color1 = color;
            preset.m_angle = 90;
            settings->bgGradient.emplace_back(preset);
        }
        sound = &scene.root().AddChild("Sound").AddComponent<Slider>();
        // Sets the value a scene would carry without raising a change. The three starting values
        // 1, 1 and 0.6 are also the volumes expected when nothing usable is stored.
        sound->SetValueWithoutNotify(1);
        winSound = &scene.root().AddChild("WinSound").AddComponent<Slider>();
        winSound->SetValueWithoutNotify(1);
        musicSlider = &scene.root().AddChild("MusicSlider").AddComponent<Slider>();
        musicSlider->SetValueWithoutNotify(0.6f);
        settings->soundSlider = *sound;
        settings->winSoundSlider = *winSound;
        settings->musicSlider = *musicSlider;
        flag = &scene.root().AddChild("Flag").AddComponent<Image>("flags/scene");
        settings->languageImage = *flag;
        settings->languageSprite = {"flags/ru", "flags/en", "flags/pirate"};
        limitLabel = &scene.root().AddChild("Limit").AddComponent<Text>();
        settings->limitFPS = *limitLabel;
        // One frame is enough for the stored choices to be applied: the tests read volumes,
        // colours and labels right after construction.
        scene.Tick(1.0 / 60);
    }
};

class SettingsGamesTest : public ::testing::Test {
protected:
    std::unique_ptr<Services> services = Services::InMemory();
    // Goes through the pointer on each call, so it follows along when a test swaps in new
    // Services.
    Prefs& prefs() { return services->prefs(); }
    float Volume(SoundCategory category) { return services->soundMix().categoryVolume(category); }
};

TEST_F(SettingsGamesTest, FreshInstallKeepsSceneValuesAndLimitsTo30) {
    GameRun run(*services);
    EXPECT_EQ(prefs().GetInt("LimitFPS"), 30);
    EXPECT_EQ(services->application.targetFrameRate(), 30);
    EXPECT_EQ(run.limitLabel->text(), "30");
    // The limit is written on the very first start, while sound, music and background get no key
    // until the player chooses something.
    EXPECT_FALSE(prefs().HasKey("sound") || prefs().HasKey("music") || prefs().HasKey("bg"));
    EXPECT_FLOAT_EQ(Volume(SoundCategory::Interface), 1);
    EXPECT_FLOAT_EQ(Volume(SoundCategory::Win), 1);
    EXPECT_FLOAT_EQ(Volume(SoundCategory::Music), 0.6f);
    EXPECT_EQ(run.background[0]->m_color1, kSceneColor);
    EXPECT_EQ(run.flag->sprite, "flags/scene") << "no language yet: the picture stays";

    // Starting from 30, four presses cover the whole cycle and its wrap from 90 back to 30. Store,
    // application and label must agree after each press.
    for (int expected : {60, 90, 30, 60}) {
        run.settings->LimitFPS();
        EXPECT_EQ(prefs().GetInt("LimitFPS"), expected);
        EXPECT_EQ(services->application.targetFrameRate(), expected);
        EXPECT_EQ(run.limitLabel->text(), std::to_string(expected));
    }
}

TEST_F(SettingsGamesTest, AnUnlistedStoredLimitIsAppliedAndTheButtonLeavesIt) {
    // 45 is not one of the steps 30, 60 and 90, so a press has no step to move on from and the
    // stored number stays.
    prefs().SetInt("LimitFPS", 45);
    GameRun run(*services);
    EXPECT_EQ(services->application.targetFrameRate(), 45);
    EXPECT_EQ(run.limitLabel->text(), "45");
    run.settings->LimitFPS();
    EXPECT_EQ(prefs().GetInt("LimitFPS"), 45);
}

TEST_F(SettingsGamesTest, EveryChoiceIsStoredAndAppliedAtTheNextStart) {
    {
        // The inner block ends this run before the next one is built, so only what reached the
        // store can carry over.
        GameRun first(*services);
        first.sound->SetValueWithoutNotify(0.25f);
        first.winSound->SetValueWithoutNotify(0.5f);
        first.musicSlider->SetValueWithoutNotify(0.75f);
        first.settings->SaveSettings();
        EXPECT_FLOAT_EQ(Volume(SoundCategory::Interface), 1) << "volumes follow at the next start";
        EXPECT_FLOAT_EQ(Volume(SoundCategory::Music), 0.6f);
        // Presets are numbered from zero, so 2 is the third and last one, blue.
        first.settings->saveBG(2);
        EXPECT_EQ(first.background[0]->m_color1, kPresetColors[2]) << "the first widget at once";
        EXPECT_FLOAT_EQ(first.background[0]->m_angle, 90);
        EXPECT_EQ(first.background[1]->m_color1, kSceneColor) << "the second one next time";
        first.settings->SaveLanguageGames("EN");
        first.settings->SaveLanguageImage(1);
        EXPECT_EQ(first.flag->sprite, "flags/en");
        first.settings->SaveAvatar(3);
        // One press moves the limit from the first start's 30 to 60, the number the next run has
        // to show.
        first.settings->LimitFPS();
    }
    // Read after the first run is gone, so these values come from the store and not from its
    // sliders.
    EXPECT_FLOAT_EQ(prefs().GetFloat("sound"), 0.25f);
    EXPECT_FLOAT_EQ(prefs().GetFloat("winSound"), 0.5f);
    EXPECT_FLOAT_EQ(prefs().GetFloat("music"), 0.75f);
    EXPECT_EQ(prefs().GetString("Language"), "EN");
    EXPECT_EQ(prefs().GetInt("Avatar"), 3);

    services->application.SetTargetFrameRate(60);
    GameRun next(*services);
    EXPECT_FLOAT_EQ(Volume(SoundCategory::Interface), 0.25f);
    EXPECT_FLOAT_EQ(next.sound->value(), 0.25f);
    EXPECT_FLOAT_EQ(Volume(SoundCategory::Win), 0.5f);
    EXPECT_FLOAT_EQ(next.winSound->value(), 0.5f);
    EXPECT_FLOAT_EQ(Volume(SoundCategory::Music), 0.75f);
    EXPECT_FLOAT_EQ(next.musicSlider->value(), 0.75f);
    EXPECT_EQ(next.background[0]->m_color1, kPresetColors[2]);
    // At start both widgets take the stored preset, unlike saveBG, which recoloured only the
    // first.
    EXPECT_EQ(next.background[1]->m_color1, kPresetColors[2]);
    EXPECT_EQ(next.flag->sprite, "flags/en");
    EXPECT_EQ(services->application.targetFrameRate(), 60);
    EXPECT_EQ(next.limitLabel->text(), "60");
}

TEST_F(SettingsGamesTest, VolumesFromOlderOrDamagedFilesFallBackToSoundDefaults) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    struct Stored {
        const char* key;
        // A float field cannot hold a text, so NaN serves as the marker for one. That is why the
        // "not a number" row has to use infinity instead.
        float value;  // NaN: stored as a text instead
    };
    // A missing or refused win volume takes the sound volume: with sound 0.4 and winSound -0.1
    // both play at 0.4. A missing or refused sound falls back to 1 and music to 0.6. The limits 0
    // and 1 themselves are accepted.
    struct Case {
        const char* why;
        std::vector<Stored> stored;
        float interface, win, music;
        const char* logged;  // the key the log names, or nullptr for a clean start
    } cases[] = {
        {"fresh install", {}, 1, 1, 0.6f, nullptr},
        {"a file from before win sounds",
         {{"sound", 0.3f}, {"music", 0.2f}},
         0.3f,
         0.3f,
         0.2f,
         nullptr},
        {"all three", {{"sound", 0.3f}, {"winSound", 0.8f}, {"music", 0}}, 0.3f, 0.8f, 0, nullptr},
        {"bounds are volumes", {{"sound", 0}, {"winSound", 1}}, 0, 1, 0.6f, nullptr},
        {"above full", {{"music", 2.5f}}, 1, 1, 0.6f, "\"music\" holds 2.5"},
        {"below silent",
         {{"winSound", -0.1f}, {"sound", 0.4f}},
         0.4f,
         0.4f,
         0.6f,
         "\"winSound\" holds -0.1"},
        {"a text where a number belongs", {{"sound", kNan}}, 1, 1, 0.6f, "\"sound\" holds no"},
        // The store keeps no value that is not finite (it has no form in the file), so the
        // sound starts from its default with nothing to report.
        {"not a number",
         {{"winSound", std::numeric_limits<float>::infinity()}},
         1,
         1,
         0.6f,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new store and a new log for each row, so neither keys nor messages of an earlier row
        // can decide a later one.
        services = Services::InMemory();
        for (const Stored& stored : c.stored) {
            // NaN is unequal even to itself, so a comparison with == would never find the marker.
            if (std::isnan(stored.value))
                prefs().SetString(stored.key, "loud");
            else
                prefs().SetFloat(stored.key, stored.value);
        }
        GameRun run(*services);
        EXPECT_FLOAT_EQ(Volume(SoundCategory::Interface), c.interface);
        EXPECT_FLOAT_EQ(Volume(SoundCategory::Win), c.win);
        EXPECT_FLOAT_EQ(Volume(SoundCategory::Music), c.music);
        // The slider was built at 1, so any other number here was put there by the settings at
        // start.
        EXPECT_FLOAT_EQ(run.winSound->value(), c.win) << "the slider shows what plays";
        if (c.logged)
            EXPECT_TRUE(services->log.Contains(c.logged)) << c.logged;
        else
            EXPECT_FALSE(services->log.Contains("not a volume"));
    }
}

// A stored picture number wins over the language: EN with picture 2 shows the pirate flag. A
// number outside the list does not fall back to the language, so EN with -3 keeps the scene's
// flag, as does an unknown language such as DE.
TEST_F(SettingsGamesTest, FlagAtStartFollowsTheStoredPictureElseTheLanguage) {
    struct Case {
        const char* language;  // nullptr: not stored
        // Since -1 means that no key is written, the row for a negative stored number uses -3.
        int idImage;           // -1: not stored
        const char* shown;
    } cases[] = {
        {"RU", -1, "flags/ru"},      {"EN", -1, "flags/en"},    {"DE", -1, "flags/scene"},
        {"RU", 1, "flags/en"},       {"EN", 2, "flags/pirate"}, {nullptr, 0, "flags/ru"},
        {nullptr, 7, "flags/scene"}, {"EN", -3, "flags/scene"},
    };
    for (auto& c : cases) {
        services = Services::InMemory();
        if (c.language) prefs().SetString("Language", c.language);
        if (c.idImage != -1) prefs().SetInt("idImage", c.idImage);
        GameRun run(*services);
        EXPECT_EQ(run.flag->sprite, c.shown) << (c.language ? c.language : "-") << " " << c.idImage;
    }
}

// With three presets the valid numbers are 0 to 2. The test tries 9 from the store at start and -1
// through a direct call, and both must leave the scene's colour.
TEST_F(SettingsGamesTest, ABackgroundNumberBeyondThePresetsLeavesTheColours) {
    prefs().SetInt("bg", 9);
    GameRun run(*services);
    EXPECT_EQ(run.background[0]->m_color1, kSceneColor);
    run.settings->saveBG(-1);
    EXPECT_EQ(run.background[0]->m_color1, kSceneColor);
}

TEST_F(SettingsGamesTest, QuitAsksTheApplicationToEnd) {
    GameRun run(*services);
    EXPECT_FALSE(services->application.quitRequested());
    // The request is only recorded in the application object, so the test goes on and can read it.
    run.settings->AppExit();
    EXPECT_TRUE(services->application.quitRequested());
}

TEST(FPSTest, CountsTheFramesOfEachWindowOfAtLeastASecondAndToggles) {
    auto services = Services::InMemory();
    Scene scene(*services);
    GameObject& object = scene.root().AddChild("Fps");
    auto& number = object.AddComponent<Text>();
    auto& status = scene.root().AddChild("Status").AddComponent<Text>("off");
    auto& fps = object.AddComponent<FPS>();
    fps.Fps = number;
    fps.statusFPS = status;
    // The counter starts switched off, so the next tick must not count towards its first window.
    object.SetActive(false);
    scene.Tick(0.1);
    // One call flips both the object's active state and the status text, so the two stay in step.
    fps.ActiveitedFps();
    EXPECT_TRUE(object.activeSelf());
    EXPECT_EQ(status.text(), "on");
    for (int i = 0; i < 9; ++i) scene.Tick(0.1);
    EXPECT_EQ(number.text(), "") << "under a second so far";
    // Nine ticks of 0.1 and this one make 1.05 seconds, which closes the window with ten frames.
    // The extra 0.05 keeps rounding in the sum from leaving it just short of a second.
    scene.Tick(0.15);
    EXPECT_EQ(number.text(), "10");
    // The second tick completes a full second with two frames. The third opens a new window and
    // leaves the text alone.
    for (int i = 0; i < 3; ++i) scene.Tick(0.5);
    EXPECT_EQ(number.text(), "2");
    fps.ActiveitedFps();
    EXPECT_FALSE(object.activeSelf());
    EXPECT_EQ(status.text(), "off");
}

}  // namespace
}  // namespace cr
