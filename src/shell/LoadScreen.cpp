/*
 * Builds the loading screen as one tree under the scene root and hands its bar, caption and tip
 * label to a LoadApp, which drives them from then on. Children go in back to front, from the
 * gradient to an invisible blocker. The returned pointers lead into that tree, so they must not be
 * used after the screen has removed itself.
 */
#include "shell/LoadScreen.h"

#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/UIGradient.h"
#include "ui/Language.h"
#include "ui/Ui.h"

namespace cr {
namespace {

// The progress bar fills by one a second: this is how long the screen covers the game.
constexpr float kLoadSeconds = 1.5f;

}  // namespace

LoadScreen BuildLoadScreen(Scene& scene, std::vector<Tips> tips) {
    GameObject& screen = ui::Fill(scene.root(), "LoadScreen");
    screen.AddComponent<Image>(ui::kBackgroundBottom).raycastTarget = true;
    auto& load = screen.AddComponent<LoadApp>();
    load.tips = std::move(tips);

    auto& backdrop = ui::Panel(screen, "Background", {1, 1, 1, 1}, 0);
    auto& gradient = backdrop.gameObject().AddComponent<UIGradient>();
    gradient.m_color1 = ui::kBackgroundTop;
    gradient.m_color2 = ui::kBackgroundBottom;

    auto& title = ui::Label(screen, "Title", "Caseroll", 120, TextAlign::Center, ui::kAccent, true);
    title.gameObject().rect().Place({0.5f, 0.5f}, {0, 260}, {900, 180});

    GameObject& bar = screen.AddChild("Progress");
    bar.rect().Place({0.5f, 0.5f}, {0, 0}, {760, 36});
    auto& slider = bar.AddComponent<Slider>();
    // The slider's value is in seconds, not a fraction: with a maximum of 1.5 the bar stands half
    // full at 0.75 and is complete at 1.5.
    slider.maxValue = kLoadSeconds;
    slider.showHandle = false;
    load.progrexSlider = slider;

    auto& caption =
        ui::Label(screen, "LoadText", "", ui::kBody, TextAlign::Center, ui::kTextSecondary);
    // LoadApp derives each next caption from the present one, so this text is the first frame of
    // the animation; change it together with LoadApp::NextCaption.
    caption.gameObject().AddComponent<Language>("загрузка.", "Load.");
    caption.gameObject().rect().Place({0.5f, 0.5f}, {0, -90}, {760, 70});
    load.loadText = caption;

    auto& heading =
        ui::Label(screen, "TipTitle", "", ui::kSmall, TextAlign::Center, ui::kAccent, true);
    heading.gameObject().rect().Place({0.5f, 0}, {0, 420}, {900, 50});
    heading.gameObject().AddComponent<Language>("Совет", "Tip");
    auto& tip = ui::Label(screen, "Tips", "", ui::kBody, TextAlign::Center, ui::kText);
    tip.gameObject().rect().Place({0.5f, 0}, {0, 290}, {900, 180});
    load.tipsText = tip;
    // Over everything, so no press reaches the bar (which looks faded when not interactable).
    ui::Panel(screen, "Blocker", {0, 0, 0, 0}, 0).raycastTarget = true;
    return {&load, &gradient};
}

}  // namespace cr
