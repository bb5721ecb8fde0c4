#include "shell/SettingsGames.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/widgets/AudioSource.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UIGradient.h"

namespace cr {
namespace {

template <typename T>
T* At(const std::vector<Ref<T>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

}  // namespace

void SettingsGames::Start() {
    ApplySettings();
    LoadLimitFPS();
    auto& prefs = services().prefs();
    if (prefs.HasKey("idImage"))
        ShowFlag(prefs.GetInt("idImage"));
    else if (auto language = prefs.GetString("Language"); language == "RU")
        ShowFlag(0);
    else if (language == "EN")
        ShowFlag(1);
}

void SettingsGames::ApplySettings() {
    auto& prefs = services().prefs();
    if (prefs.HasKey("bg")) ApplyBackground(2);
    if (prefs.HasKey("sound")) {
        float volume = prefs.GetFloat("sound");
        for (auto& source : soundAudioSource)
            if (source) source->SetVolume(volume);
        if (soundSlider) soundSlider->SetValueWithoutNotify(volume);
    }
    if (prefs.HasKey("music")) {
        float volume = prefs.GetFloat("music");
        if (auto* music = GetComponent<AudioSource>()) music->SetVolume(volume);
        if (musicSlider) musicSlider->SetValueWithoutNotify(volume);
    }
}

// The stored preset on the first `widgets` background widgets. A stored number beyond the
// presets leaves the colours as they are.
void SettingsGames::ApplyBackground(std::size_t widgets) {
    UIGradient* preset = At(bgGradient, services().prefs().GetInt("bg"));
    if (!preset) return;
    for (std::size_t i = 0; i < std::min(widgets, bg.size()); ++i)
        if (bg[i]) bg[i]->Fon(*preset);
}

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
    auto next = std::next(current) == limit.end() ? limit.begin() : std::next(current);
    prefs.SetInt("LimitFPS", *next);
    LoadLimitFPS();
}

void SettingsGames::SaveSettings() {
    auto& prefs = services().prefs();
    if (soundSlider) prefs.SetFloat("sound", soundSlider->value());
    if (musicSlider) prefs.SetFloat("music", musicSlider->value());
}

void SettingsGames::saveBG(int bgId) {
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
