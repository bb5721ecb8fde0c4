#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class Image;
class Slider;
class Text;
class UIGradient;

// The player's preferences: volumes, background preset, language and its flag, frame-rate
// limit, avatar, and the quit button. Each is stored in the settings store when chosen and
// applied again when the scene starts. The three volumes are those of the sound mix: interface
// sounds ("sound"), win sounds ("winSound") and music ("music"), whichever source plays them.
class SettingsGames : public Component {
public:
    std::vector<Ref<UIGradient>> bg;          // the background widgets; the first two are used
    std::vector<Ref<UIGradient>> bgGradient;  // the presets, indexed by the stored "bg"
    Ref<Slider> soundSlider;
    Ref<Slider> winSoundSlider;
    Ref<Slider> musicSlider;
    Ref<Image> languageImage;
    std::vector<std::string> languageSprite;  // 0 Russian, 1 English
    Ref<Text> limitFPS;
    std::vector<int> limit{30, 60, 90};

    // Stores the three slider values; the mix follows them from the next start.
    void SaveSettings();
    // Stores a preset and shows it on the first background widget.
    void saveBG(int bgId);
    void SaveAvatar(int id);
    // Stores the language; texts already shown keep theirs until they are next filled.
    void SaveLanguageGames(const std::string& language);
    // Stores the flag picture and shows it.
    void SaveLanguageImage(int idImage);
    // Steps to the next frame-rate limit, 30 → 60 → 90 → 30.
    void LimitFPS();
    void AppExit();

protected:
    void Start() override;

private:
    void ApplySettings();
    void ApplyVolumes();
    void LoadLimitFPS();
    void ApplyBackground(std::size_t widgets);
    void ShowFlag(int index);
};

}  // namespace cr
