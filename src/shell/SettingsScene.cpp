#include "shell/SettingsScene.h"

#include <string>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/store/Prefs.h"
#include "platform/widgets/AudioSource.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UIGradient.h"
#include "shell/AdditionButton.h"
#include "shell/FPS.h"
#include "shell/LoadApp.h"
#include "shell/SettingsGames.h"
#include "shell/SettingsRow.h"
#include "shell/ShellContent.h"
#include "ui/Language.h"
#include "ui/MenuShell.h"
#include "ui/Ui.h"

namespace cr {
namespace {

constexpr float kMusicVolume = 0.6f;  // quiet under the game's sounds until the player says

Slider& VolumeSlider(GameObject& controls, const char* name, float value) {
    GameObject& object = controls.AddChild(name);
    object.rect().Stretch(0, 40, 0, 40);
    auto& slider = object.AddComponent<Slider>();
    slider.SetValueWithoutNotify(value);
    return slider;
}

// A button of `size` at `x` from the left edge of `controls`, vertically centred.
Button& PlacedButton(GameObject& controls, std::string name, std::string label, float x, Vec2 size,
                     ui::ButtonStyle style = ui::ButtonStyle::Secondary) {
    Button& button = ui::MakeButton(controls, std::move(name), std::move(label), style);
    button.gameObject().rect().Place({0, 0.5f}, {x, 0}, size, {0, 0.5f});
    return button;
}

void BuildVolumes(GameObject& list, SettingsGames& settings, AudioSource& music) {
    settings.soundSlider =
        VolumeSlider(SettingsRow(list, kSoundRow, "Sound", "Звук", "Sound"), "SoundSlider", 1);
    settings.musicSlider = VolumeSlider(SettingsRow(list, kMusicRow, "Music", "Музыка", "Music"),
                                        "MusicSlider", kMusicVolume);
    // The volumes follow the sliders at once, and are stored as they move.
    settings.soundSlider->AddListener([&settings](float volume) {
        for (auto& source : settings.soundAudioSource)
            if (source) source->SetVolume(volume);
        settings.SaveSettings();
    });
    settings.musicSlider->AddListener([&settings, &music](float volume) {
        music.SetVolume(volume);
        settings.SaveSettings();
    });
}

void BuildBackgrounds(GameObject& list, SettingsGames& settings,
                      const std::vector<BackgroundPreset>& presets) {
    GameObject& controls = SettingsRow(list, kBackgroundRow, "Background", "Фон", "Background");
    std::vector<Image*> swatches;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        auto& swatch = PlacedButton(controls, "Preset" + std::to_string(i), "",
                                    static_cast<float>(i) * 116, {96, 96});
        auto* image = swatch.TargetImage();
        image->color = {1, 1, 1, 1};
        auto& gradient = swatch.gameObject().AddComponent<UIGradient>();
        gradient.m_color1 = presets[i].top;
        gradient.m_color2 = presets[i].bottom;
        gradient.m_angle = presets[i].angle;
        settings.bgGradient.emplace_back(gradient);
        swatches.push_back(image);
    }
    // The chosen preset wears an accent outline; with none stored the scene shows the first.
    auto mark = [swatches](std::size_t chosen) {
        for (std::size_t i = 0; i < swatches.size(); ++i) {
            swatches[i]->outlineColor = i == chosen ? ui::kAccent : ui::kOutline;
            swatches[i]->outlineWidth = i == chosen ? 6 : 3;
        }
    };
    for (std::size_t i = 0; i < swatches.size(); ++i)
        swatches[i]->GetComponent<Button>()->AddListener([&settings, mark, i] {
            settings.saveBG(static_cast<int>(i));
            mark(i);
        });
    mark(static_cast<std::size_t>(controls.scene().services().prefs().GetInt("bg")));
}

void BuildLanguage(GameObject& list, SettingsGames& settings) {
    GameObject& controls = SettingsRow(list, kLanguageRow, "Language", "Язык", "Language");
    GameObject& flag = controls.AddChild("Flag");
    flag.rect().Place({0, 0.5f}, {0, 0}, {120, 80}, {0, 0.5f});
    settings.languageImage = flag.AddComponent<Image>("flags/en");
    settings.languageSprite = {"flags/ru", "flags/en"};
    struct Choice {
        const char* object;
        const char* label;
        const char* language;
    };
    constexpr Choice kChoices[] = {{"Russian", "Русский", "RU"}, {"English", "English", "EN"}};
    for (int i = 0; i < 2; ++i) {
        auto& choice = kChoices[i];
        PlacedButton(controls, choice.object, choice.label, 144 + static_cast<float>(i) * 222,
                     {206, 96})
            .AddListener([&settings, choice, i] {
                settings.SaveLanguageGames(choice.language);
                settings.SaveLanguageImage(i);
            });
    }
}

void BuildFrameRate(GameObject& list, SettingsGames& settings, FPS& counter) {
    auto& limit =
        PlacedButton(SettingsRow(list, kFrameRateRow, "FrameRate", "Частота кадров", "Frame rate"),
                     "LimitFPS", "30", 0, {200, 96});
    settings.limitFPS = *limit.Label();
    limit.AddListener([&settings] { settings.LimitFPS(); });

    auto& toggle =
        PlacedButton(SettingsRow(list, kFpsCounterRow, "FpsCounter", "Счётчик FPS", "FPS counter"),
                     "ShowFps", "off", 0, {200, 96});
    counter.statusFPS = *toggle.Label();
    toggle.AddListener([&counter] { counter.ActiveitedFps(); });
}

void BuildAvatars(GameObject& list, SettingsGames& settings) {
    GameObject& controls = SettingsRow(list, kAvatarRow, "Avatar", "Аватар", "Avatar");
    auto& marker = controls.AddComponent<AdditionButton>();
    constexpr int kAvatars = 4;
    std::vector<Button*> buttons;
    for (int id = 1; id <= kAvatars; ++id) {
        auto& button = PlacedButton(controls, "Avatar" + std::to_string(id), std::to_string(id),
                                    static_cast<float>(id - 1) * 130, {104, 104});
        button.TargetImage()->cornerRadius = 52;
        button.Label()->color = ui::kBackgroundBottom;  // readable on the white of the chosen one
        buttons.push_back(&button);
    }
    // The chosen avatar is the bright one; the choice stays marked from the next start on.
    auto mark = [buttons, &marker](int chosen) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (static_cast<int>(i) + 1 == chosen)
                marker.ButtonOnSelected(*buttons[i]);
            else
                marker.ButtonOffSelected(*buttons[i]);
        }
    };
    for (int id = 1; id <= kAvatars; ++id)
        buttons[static_cast<std::size_t>(id - 1)]->AddListener([&settings, mark, id] {
            settings.SaveAvatar(id);
            mark(id);
        });
    mark(controls.scene().services().prefs().GetInt("Avatar"));
}

// A row with one on/off button for the stored switch `key`.
void BuildSwitch(GameObject& list, int index, const char* name, const char* ru, const char* en,
                 const char* key) {
    auto& toggle =
        PlacedButton(SettingsRow(list, index, name, ru, en), "Switch", "off", 0, {200, 96});
    Text& label = *toggle.Label();
    Prefs& prefs = list.scene().services().prefs();
    auto show = [&label, &prefs, key] { label.SetText(prefs.GetBool(key) ? "on" : "off"); };
    show();
    toggle.AddListener([&prefs, key, show] {
        prefs.SetBool(key, !prefs.GetBool(key));
        show();
    });
}

FPS& BuildFpsCounter(GameObject& topBar) {
    auto& number = ui::Label(topBar, "Fps", "", ui::kSmall, TextAlign::Center, ui::kPositive, true);
    number.gameObject().rect().Place({0, 0.5f}, {590, 0}, {100, 60});
    auto& counter = number.gameObject().AddComponent<FPS>();
    counter.Fps = number;
    number.gameObject().SetActive(false);
    return counter;
}

}  // namespace

SettingsGames& BuildSettingsSection(MenuShell& shell, const std::vector<BackgroundPreset>& presets,
                                    LoadApp& load, UIGradient& loadBackground) {
    Scene& scene = shell.canvas->scene();
    GameObject& object = scene.root().AddChild("SettingsGames");
    auto& music = object.AddComponent<AudioSource>("sounds/music", true);
    music.SetVolume(kMusicVolume);
    auto& settings = object.AddComponent<SettingsGames>();
    for (auto* source : scene.root().GetComponentsInChildren<AudioSource>())
        if (source != &music) settings.soundAudioSource.emplace_back(*source);
    settings.bg.emplace_back(*shell.background);
    settings.bg.emplace_back(loadBackground);
    load.fon = music;

    // The rows scroll when the screen is too short for them all.
    GameObject& viewport = ui::Fill(*shell.sections[MenuShell::kSettings], "Viewport", ui::kMargin,
                                    0, ui::kMargin, ui::kMargin);
    GameObject& list = viewport.AddChild("List");
    list.rect().SetAnchors({0, 1}, {1, 1});
    list.rect().pivot = {0.5f, 1};
    list.rect().sizeDelta = {0, SettingsListHeight()};
    viewport.AddComponent<ScrollRect>().content = list;
    BuildVolumes(list, settings, music);
    BuildBackgrounds(list, settings, presets);
    BuildLanguage(list, settings);
    BuildFrameRate(list, settings, BuildFpsCounter(*shell.topBar));
    BuildAvatars(list, settings);
    BuildSwitch(list, kQuickOpenRow, "QuickOpen", "Быстрое открытие", "Quick open", "QuickOpen");
    BuildSwitch(list, kReducedMotionRow, "ReducedMotion", "Меньше движения", "Reduced motion",
                "ReducedMotion");

    auto& quit = ui::MakeButton(list, "Quit", "Quit game", ui::ButtonStyle::Primary);
    quit.gameObject().rect().Place({0.5f, 0}, {0, 20}, {520, 120}, {0.5f, 0});
    quit.Label()->gameObject().AddComponent<Language>("Выйти из игры", "Quit game");
    quit.AddListener([&settings] { settings.AppExit(); });
    return settings;
}

}  // namespace cr
