#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class AudioSource;
class Slider;
class Text;

// One gameplay tip of the loading screen, in both languages.
struct Tips {
    std::string tipsText;    // Russian
    std::string tipsTextEN;  // English
};

// The loading screen that covers the game at start. On the very first launch it picks the
// language from the system language; then it fills its progress bar by one per second, animates
// the caption and rotates tips, and when the bar is full starts the music and removes itself.
class LoadApp : public Component {
public:
    std::vector<Tips> tips;
    Ref<Text> tipsText;
    Ref<Slider> progrexSlider;
    Ref<Text> loadText;
    Ref<AudioSource> fon;
    float timerLoad = 0;
    float timerTips = 0;

    // "RU" for Russian, Ukrainian and Belarusian (ISO 639-1 codes), "EN" for any other.
    static std::string LanguageForSystem(const std::string& systemLanguage);
    // The caption after `caption` in the loading animation of the given language.
    static std::string NextCaption(const std::string& caption, bool russian);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void ShowRandomTip();
    bool shownFirstTip_ = false;
};

}  // namespace cr
