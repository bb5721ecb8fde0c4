/*
 * Builds the settings screen in code: one row for each preference, with its widgets tied to a
 * SettingsGames component or straight to the settings store. The builders run before that
 * component starts, so they give widgets scene values, and its start then replaces these with what
 * the player stored. Listeners live as long as their buttons and sliders, long after the builders
 * return. They therefore copy local values and take by reference only scene objects and services.
 * Where one choice of several is marked, the same `mark` function serves the first display and
 * each later press.
 */
#include "shell/SettingsScene.h"

#include <functional>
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

// `value` is what SettingsGames falls back on when the player has stored no volume. It is set
// before a listener is attached.
Slider& VolumeSlider(GameObject& controls, const char* name, float value) {
    GameObject& object = controls.AddChild(name);
    object.rect().Stretch(0, 40, 0, 40);
    auto& slider = object.AddComponent<Slider>();
    slider.SetValueWithoutNotify(value);
    return slider;
}

// A button of `size` at `x` from the left edge of `controls`, vertically centred.
Button& PlacedButton(GameObject& controls, std::string name, std::string label, float x, Vec2 size,
                     float textSize = ui::kBody) {
    Button& button = ui::MakeButton(controls, std::move(name), std::move(label),
                                    ui::ButtonStyle::Secondary, textSize);
    button.gameObject().rect().Place({0, 0.5f}, {x, 0}, size, {0, 0.5f});
    return button;
}

// One slider a volume control; the mix follows a slider at once, and the value is stored as
// it moves.
void BuildVolumes(GameObject& list, SettingsGames& settings) {
    struct Control {
        int row;
        const char *name, *ru, *en, *slider;
        // A pointer to member lets one loop fill three different slider fields of the component.
        Ref<Slider> SettingsGames::*field;
        SoundCategory category;
        float sceneValue;
    };
    const Control kControls[] = {
        {kSoundRow, "Sound", "Звуки интерфейса", "Interface sounds", "SoundSlider",
         &SettingsGames::soundSlider, SoundCategory::Interface, 1},
        {kWinSoundRow, "WinSound", "Звуки выигрыша", "Win sounds", "WinSoundSlider",
         &SettingsGames::winSoundSlider, SoundCategory::Win, 1},
        {kMusicRow, "Music", "Музыка", "Music", "MusicSlider", &SettingsGames::musicSlider,
         SoundCategory::Music, kMusicVolume},
    };
    SoundMix& mix = list.scene().services().soundMix();
    for (const Control& control : kControls) {
        Slider& slider =
            VolumeSlider(SettingsRow(list, control.row, control.name, control.ru, control.en),
                         control.slider, control.sceneValue);
        // SaveSettings reads the slider through this field, so the field must be set before the
        // listener can run.
        settings.*control.field = slider;
        // The category is copied because `control` belongs to a local table that is gone when the
        // slider moves.
        slider.AddListener([&settings, &mix, category = control.category](float volume) {
            mix.SetCategoryVolume(category, volume);
            settings.SaveSettings();
        });
    }
}

void BuildBackgrounds(GameObject& list, SettingsGames& settings,
                      const std::vector<BackgroundPreset>& presets) {
    GameObject& controls = SettingsRow(list, kBackgroundRow, "Background", "Фон", "Background");
    std::vector<Image*> swatches;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // Swatches 96 wide stand 110 apart, leaving 14 between them; the third starts at 220.
        auto& swatch = PlacedButton(controls, "Preset" + std::to_string(i), "",
                                    static_cast<float>(i) * 110, {96, 96});
        auto* image = swatch.TargetImage();
        image->color = {1, 1, 1, 1};
        auto& gradient = swatch.gameObject().AddComponent<UIGradient>();
        gradient.m_color1 = presets[i].top;
        gradient.m_color2 = presets[i].bottom;
        gradient.m_angle = presets[i].angle;
        // Added in the order of `presets`, so the number a swatch stores as "bg" finds the same
        // colours in this list.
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
    // A second loop, because `mark` holds a copy of `swatches` and the list had to be full before
    // it was copied.
    for (std::size_t i = 0; i < swatches.size(); ++i)
        swatches[i]->GetComponent<Button>()->AddListener([&settings, mark, i] {
            settings.saveBG(static_cast<int>(i));
            mark(i);
        });
    // A negative number becomes a huge index in the cast and, like one beyond the presets, matches
    // no swatch, so none is outlined.
    mark(static_cast<std::size_t>(controls.scene().services().prefs().GetInt("bg")));
}

void BuildLanguage(GameObject& list, SettingsGames& settings) {
    GameObject& controls = SettingsRow(list, kLanguageRow, "Language", "Язык", "Language");
    GameObject& flag = controls.AddChild("Flag");
    flag.rect().Place({0, 0.5f}, {0, 0}, {96, 64}, {0, 0.5f});
    // The English flag is only the scene's value; the component's start replaces it when a picture
    // or a language is stored.
    settings.languageImage = flag.AddComponent<Image>("flags/en");
    // The order must match `kChoices` below and the numbers in SettingsGames::Start, since the
    // position in the list is what gets stored.
    settings.languageSprite = {"flags/ru", "flags/en"};
    struct Choice {
        const char* object;
        const char* label;
        const char* language;
    };
    constexpr Choice kChoices[] = {{"Russian", "Русский", "RU"}, {"English", "English", "EN"}};
    for (int i = 0; i < 2; ++i) {
        auto& choice = kChoices[i];
        // The flag takes the first 96 units. The buttons start at 112 and 330, each 206 wide, with
        // 12 between them.
        PlacedButton(controls, choice.object, choice.label, 112 + static_cast<float>(i) * 218,
                     {206, 96}, ui::kCardName)
            .AddListener([&settings, choice, i] {
                // Two keys are written: one names the language for texts, the other the flag,
                // which the next start looks at first.
                settings.SaveLanguageGames(choice.language);
                settings.SaveLanguageImage(i);
            });
    }
}

void BuildFrameRate(GameObject& list, SettingsGames& settings, FPS& counter) {
    auto& limit =
        PlacedButton(SettingsRow(list, kFrameRateRow, "FrameRate", "Частота кадров", "Frame rate"),
                     "LimitFPS", "30", 0, {200, 96});
    // The "30" is a placeholder. LoadLimitFPS writes the limit in force here at start and after
    // each step.
    settings.limitFPS = *limit.Label();
    limit.AddListener([&settings] { settings.LimitFPS(); });

    auto& toggle =
        PlacedButton(SettingsRow(list, kFpsCounterRow, "FpsCounter", "Счётчик FPS", "FPS counter"),
                     "ShowFps", "off", 0, {200, 96});
    // The button's own label becomes the counter's status text, so the counter can write its state
    // there.
    counter.statusFPS = *toggle.Label();
    toggle.AddListener([&counter] { counter.ActiveitedFps(); });
}

void BuildAvatars(GameObject& list, SettingsGames& settings) {
    GameObject& controls = SettingsRow(list, kAvatarRow, "Avatar", "Аватар", "Avatar");
    auto& marker = controls.AddComponent<AdditionButton>();
    constexpr int kAvatars = 4;
    std::vector<Button*> buttons;
    // Avatars count from 1 but places and the vector from 0: id 3 stands at 260 and is buttons[2].
    for (int id = 1; id <= kAvatars; ++id) {
        auto& button = PlacedButton(controls, "Avatar" + std::to_string(id), std::to_string(id),
                                    static_cast<float>(id - 1) * 130, {104, 104});
        // Half of the 104 side, which makes the square button a circle.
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
    // An id from 1 to 4 brightens one button; another number leaves the four of them dimmed.
    mark(controls.scene().services().prefs().GetInt("Avatar"));
}

// An on/off button for the stored switch `key` in a row's controls; `changed` hears each new
// value.
void SwitchButton(GameObject& controls, const char* key,
                  std::function<void(bool)> changed = nullptr) {
    // The "off" is replaced by show() before this function returns.
    auto& toggle = PlacedButton(controls, "Switch", "off", 0, {200, 96});
    Text& label = *toggle.Label();
    Prefs& prefs = controls.scene().services().prefs();
    // The text is read back from the store, so it shows what was really stored. `key` is kept as a
    // bare pointer and must outlive the button, as the string literals passed here do.
    auto show = [&label, &prefs, key] { label.SetText(prefs.GetBool(key) ? "on" : "off"); };
    show();
    toggle.AddListener([&prefs, key, show, changed] {
        prefs.SetBool(key, !prefs.GetBool(key));
        show();
        // Called last, when the store and the label already hold the new value.
        if (changed) changed(prefs.GetBool(key));
    });
}

void BuildSwitch(GameObject& list, int index, const char* name, const char* ru, const char* en,
                 const char* key) {
    SwitchButton(SettingsRow(list, index, name, ru, en), key);
}

// Texts take their size as they are built, so a change waits for the next start; the row says
// so while the stored choice differs from the one on screen.
void BuildLargeText(GameObject& list) {
    GameObject& controls =
        SettingsRow(list, kLargeTextRow, "LargeText", "Крупный текст", "Larger text");
    Text& note = ui::Label(controls, "Note", "From the next start", ui::kSmall, TextAlign::Left,
                           ui::kTextSecondary);
    // The button is 200 wide, so the note begins 24 to the right of it.
    note.gameObject().rect().Stretch(224, 0, 0, 0);
    note.gameObject().AddComponent<Language>("Со следующего запуска", "From the next start");
    note.gameObject().SetActive(false);
    // Taken once, while the screen is built, since the size of its texts stays as it is now. If
    // they were built small, switching on shows the note (true differs from false) and switching
    // off again hides it.
    const bool shown = ui::TextSize(list, 1) > 1;
    SwitchButton(controls, "LargeText",
                 [&note, shown](bool large) { note.gameObject().SetActive(large != shown); });
}

// The number and its counter share one object, which starts hidden. BuildFrameRate later gives the
// counter its status label.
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
    // Puts the clip under the music volume, so the music slider governs it.
    scene.services().soundMix().SetCategory(music.clip, SoundCategory::Music);
    auto& settings = object.AddComponent<SettingsGames>();
    // The order matters: choosing a preset repaints only the first entry, the menu's background,
    // while the start paints both.
    settings.bg.emplace_back(*shell.background);
    settings.bg.emplace_back(loadBackground);
    load.fon = music;

    // The rows scroll when the screen is too short for them all.
    GameObject& viewport = ui::Fill(*shell.sections[MenuShell::kSettings], "Viewport", ui::kMargin,
                                    0, ui::kMargin, ui::kMargin);
    GameObject& list = viewport.AddChild("List");
    // Anchored and pivoted at the top edge, the list takes the viewport's width and grows
    // downwards.
    list.rect().SetAnchors({0, 1}, {1, 1});
    list.rect().pivot = {0.5f, 1};
    list.rect().sizeDelta = {0, SettingsListHeight()};
    viewport.AddComponent<ScrollRect>().content = list;
    BuildVolumes(list, settings);
    BuildBackgrounds(list, settings, presets);
    BuildLanguage(list, settings);
    // The counter is built as the argument, so it exists before the row whose button switches it.
    BuildFrameRate(list, settings, BuildFpsCounter(*shell.topBar));
    BuildAvatars(list, settings);
    // A row's place comes from its index and not from the order of these calls. The promo code and
    // group page rows are not built here, and their places stay free.
    BuildSwitch(list, kQuickOpenRow, "QuickOpen", "Быстрое открытие", "Quick open", "QuickOpen");
    BuildSwitch(list, kReducedMotionRow, "ReducedMotion", "Меньше движения", "Reduced motion",
                "ReducedMotion");
    BuildLargeText(list);

    auto& quit = ui::MakeButton(list, "Quit", "Quit game", ui::ButtonStyle::Primary);
    // Measured from the list's bottom edge: 20 + 120 = 140, inside the 160 that SettingsListHeight
    // adds under the rows.
    quit.gameObject().rect().Place({0.5f, 0}, {0, 20}, {520, 120}, {0.5f, 0});
    quit.Label()->gameObject().AddComponent<Language>("Выйти из игры", "Quit game");
    quit.AddListener([&settings] { settings.AppExit(); });
    return settings;
}

}  // namespace cr
