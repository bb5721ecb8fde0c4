/*
 * Carries the player's choices between the settings store and the running game. At the start of
 * the scene the stored values are read and pushed to the sound mix, sliders, backgrounds, frame
 * rate and flag. Later each control calls a method that writes its key, and some of them show the
 * result at once by reading the store again. A key that is not there mostly means that the scene's
 * own value stays.
 */
#include "shell/SettingsGames.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UIGradient.h"

namespace cr {
namespace {

// The sign is tested before the cast, because -1 as a size_t would be a huge index.
template <typename T>
T* At(const std::vector<Ref<T>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

// The volume stored under `key`, or `fallback` when there is none; a stored value that is not a
// volume from 0 to 1 (a damaged file, another type) is named in the log and not used.
float StoredVolume(Services& services, const char* key, float fallback) {
    auto& prefs = services.prefs();
    if (!prefs.HasKey(key)) return fallback;
    // NaN stands for a value that cannot be read as a number; a default of 0 would pass for a
    // stored silence.
    float stored = prefs.GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    // NaN fails both comparisons and so reaches the warning, while 0 and 1 themselves are
    // accepted.
    if (stored >= 0 && stored <= 1) return stored;
    std::ostringstream line;
    line << "settings: \"" << key << "\" holds ";
    if (std::isnan(stored))
        line << "no number";
    else
        line << stored;
    line << ", not a volume from 0 to 1; playing at " << fallback;
    services.log.Warning(line.str());
    return fallback;
}

}  // namespace

void SettingsGames::Start() {
    ApplySettings();
    LoadLimitFPS();
    auto& prefs = services().prefs();
    // The picture chosen last wins over the language; with neither stored the scene's flag stays.
    if (prefs.HasKey("idImage"))
        ShowFlag(prefs.GetInt("idImage"));
    else if (auto language = prefs.GetString("Language"); language == "RU")
        ShowFlag(0);
    else if (language == "EN")
        ShowFlag(1);
}

void SettingsGames::ApplySettings() {
    auto& prefs = services().prefs();
    // Both backgrounds are painted here, the menu's and the loading screen's. Without the key they
    // keep the scene's colours.
    if (prefs.HasKey("bg")) ApplyBackground(2);
    ApplyVolumes();
}

// Without a stored volume a control keeps its slider's scene value; win sounds, new beside the
// other two, follow the interface volume of a player who chose one before they had their own.
void SettingsGames::ApplyVolumes() {
    auto& mix = services().soundMix();
    // With no slider the fallback is the mix's present volume, so applying it changes nothing.
    auto sceneValue = [&mix](const Ref<Slider>& slider, SoundCategory category) {
        return slider ? slider->value() : mix.categoryVolume(category);
    };
    auto apply = [&](Ref<Slider>& slider, const char* key, SoundCategory category, float fallback) {
        float volume = StoredVolume(services(), key, fallback);
        mix.SetCategoryVolume(category, volume);
        // A notifying change would run the slider's listener, and SaveSettings would then store
        // the sliders not yet set here at their scene values, over the player's own.
        if (slider) slider->SetValueWithoutNotify(volume);
        return volume;
    };
    float sound = apply(soundSlider, "sound", SoundCategory::Interface,
                        sceneValue(soundSlider, SoundCategory::Interface));
    // With "sound" stored as 0.3 and no "winSound", win sounds play at 0.3 too. `sound` is the
    // volume really applied, so a damaged stored value is not passed on.
    apply(winSoundSlider, "winSound", SoundCategory::Win,
          services().prefs().HasKey("sound") ? sound
                                             : sceneValue(winSoundSlider, SoundCategory::Win));
    apply(musicSlider, "music", SoundCategory::Music,
          sceneValue(musicSlider, SoundCategory::Music));
}

// The stored preset on the first `widgets` background widgets. A stored number beyond the
// presets leaves the colours as they are.
void SettingsGames::ApplyBackground(std::size_t widgets) {
    UIGradient* preset = At(bgGradient, services().prefs().GetInt("bg"));
    if (!preset) return;
    for (std::size_t i = 0; i < std::min(widgets, bg.size()); ++i)
        if (bg[i]) bg[i]->Fon(*preset);
}

// The first start stores the first limit, 30 by default, so that LimitFPS has a value to step
// from. With an empty list and no key the frame rate is left alone.
void SettingsGames::LoadLimitFPS() {
    auto& prefs = services().prefs();
    if (!prefs.HasKey("LimitFPS")) {
        if (limit.empty()) return;
        prefs.SetInt("LimitFPS", limit.front());
    }
    int fps = prefs.GetInt("LimitFPS");
    services().application.SetTargetFrameRate(fps);
    if (limitFPS) limitFPS->SetText(std::to_string(fps));
}

void SettingsGames::LimitFPS() {
    auto& prefs = services().prefs();
    auto current = std::find(limit.begin(), limit.end(), prefs.GetInt("LimitFPS"));
    if (!prefs.HasKey("LimitFPS") || current == limit.end()) return;
    // The last entry wraps to the first: after 90 the next iterator is end(), so 30 is taken. The
    // entries must differ, since std::find stops at the first match and 30, 30, 60 would not get
    // past 30.
    auto next = std::next(current) == limit.end() ? limit.begin() : std::next(current);
    prefs.SetInt("LimitFPS", *next);
    LoadLimitFPS();
}

// Whichever slider moved, the value of each one present is stored. From then on win sounds have
// their own key and stop following the interface volume.
void SettingsGames::SaveSettings() {
    auto& prefs = services().prefs();
    PrefsChanges changes(prefs);
    if (soundSlider) prefs.SetFloat("sound", soundSlider->value());
    if (winSoundSlider) prefs.SetFloat("winSound", winSoundSlider->value());
    if (musicSlider) prefs.SetFloat("music", musicSlider->value());
}

void SettingsGames::saveBG(int bgId) {
    // Stored first, because ApplyBackground takes the preset's number from the store. The loading
    // screen's background follows at the next start.
    services().prefs().SetInt("bg", bgId);
    ApplyBackground(1);
}

void SettingsGames::SaveAvatar(int id) {
    services().prefs().SetInt("Avatar", id);
}

void SettingsGames::SaveLanguageGames(const std::string& language) {
    services().prefs().SetString("Language", language);
}

void SettingsGames::SaveLanguageImage(int idImage) {
    services().prefs().SetInt("idImage", idImage);
    ShowFlag(idImage);
}

void SettingsGames::ShowFlag(int index) {
    if (!languageImage || index < 0 || static_cast<std::size_t>(index) >= languageSprite.size())
        return;
    languageImage->sprite = languageSprite[static_cast<std::size_t>(index)];
}

void SettingsGames::AppExit() {
    services().application.Quit();
}

}  // namespace cr
