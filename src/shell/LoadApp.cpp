/*
 * Runs the loading screen: picks a language if none is stored, shows tips, animates the caption
 * and fills the progress bar. Update drives all of it from frame time and destroys the object when
 * the bar is full. The language is settled in Awake, before the first tip and caption depend on
 * it.
 */
#include "shell/LoadApp.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/AudioSource.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"

namespace cr {

std::string LoadApp::LanguageForSystem(const std::string& systemLanguage) {
    return systemLanguage == "ru" || systemLanguage == "uk" || systemLanguage == "be" ? "RU" : "EN";
}

// The text on screen is the only state of the animation. Unknown text restarts the cycle at
// "Load." in English but is returned unchanged in Russian.
std::string LoadApp::NextCaption(const std::string& caption, bool russian) {
    if (russian) {
        if (caption == "загрузка.") return "загрузка..";
        if (caption == "загрузка..") return "загрузка...";
        if (caption == "загрузка...") return "загрузка.";
        return caption;
    }
    if (caption == "Load.") return "Load..";
    if (caption == "Load..") return "Load...";
    return "Load.";
}

// A stored choice, from an earlier run or the settings screen, always wins.
void LoadApp::Awake() {
    auto& prefs = services().prefs();
    if (prefs.HasKey("Language")) return;
    prefs.SetString("Language", LanguageForSystem(services().application.systemLanguage()));
}

void LoadApp::OnEnable() {
    // Only the first enable shows a tip at once; later ones come from the timer in Update.
    if (shownFirstTip_) return;
    shownFirstTip_ = true;
    ShowRandomTip();
}

// It wakes early, to choose the language before other texts are filled, but covers them all.
void LoadApp::Start() {
    if (auto* parent = gameObject().parent()) gameObject().SetParent(*parent);
}

void LoadApp::ShowRandomTip() {
    if (tips.empty() || !tipsText) return;
    int last = static_cast<int>(tips.size()) - 1;
    const Tips& tip = tips[static_cast<std::size_t>(services().random.Range(0, last))];
    tipsText->SetText(Localized(services().prefs(), tip.tipsText, tip.tipsTextEN));
}

void LoadApp::Update() {
    auto dt = static_cast<float>(services().time.deltaTime());
    timerLoad += dt;
    timerTips += dt;
    // The bar gains one unit per second, so its maximum sets the length of the screen: from 0 to 5
    // takes about five seconds.
    if (progrexSlider) progrexSlider->SetValue(progrexSlider->value() + dt);

    bool russian = IsRussian(services().prefs());
    if (timerLoad > 0.25f) {
        if (loadText) loadText->SetText(NextCaption(loadText->text(), russian));
        timerLoad = 0;
    }
    if (timerTips > 2) {
        ShowRandomTip();
        timerTips = 0;
    }
    // Without a slider there is nothing to wait for, and the screen closes on its first update.
    if (!progrexSlider || progrexSlider->value() >= progrexSlider->maxValue) {
        if (fon) fon->Play();
        scene().Destroy(gameObject());
    }
}

}  // namespace cr
