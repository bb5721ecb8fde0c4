/*
 * Builds the frame of the menu: background, a centre area with the sections, a top and a bottom
 * bar, and a layer for modals. Subsystems then fill the sections through the pointers in
 * MenuShell, and AddComingSoonPanels covers those still empty, so it has to run after them. A
 * section's index ties together its object, its button, its name in the switcher and its place in
 * kSections. The bar's buttons pass that index to SwichCategories, which does the switching.
 */
#include "shell/MenuShell.h"

#include "platform/Scene.h"
#include "platform/widgets/AudioSource.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/UIGradient.h"
#include "shell/AdditionButton.h"
#include "shell/SwichCategories.h"
#include "ui/Language.h"
#include "ui/Ui.h"

namespace cr {
namespace {

struct SectionInfo {
    const char* object;
    const char* icon;
    const char* ru;
    const char* en;
};

// The order is the section index, so it must agree with MenuShell's constants such as kProfile,
// and there must be an entry for every index below kSectionCount. The first member names the
// section object and, with "Button" added, its button.
constexpr SectionInfo kSections[] = {
    {"Cases", "ui/cases", "Кейсы", "Cases"},
    {"Inventory", "ui/inventory", "Инвентарь", "Inventory"},
    {"MiniGames", "ui/minigames", "Мини-игры", "Mini-games"},
    {"Profile", "ui/profile", "Профиль", "Profile"},
    {"Chat", "ui/chat", "Чат", "Chat"},
    {"Settings", "ui/settings", "Настройки", "Settings"},
};

UIGradient& BuildBackground(GameObject& canvas) {
    auto& bg = ui::Panel(canvas, "Background", {1, 1, 1, 1}, 0);
    auto& gradient = bg.gameObject().AddComponent<UIGradient>();
    gradient.m_color1 = ui::kBackgroundTop;
    gradient.m_color2 = ui::kBackgroundBottom;
    return gradient;
}

// Two labels come out: the section name as the result and the balance through the reference
// parameter.
Text& BuildTopBar(GameObject& canvas, Text*& balance) {
    GameObject& bar = canvas.AddChild("TopBar");
    // Anchors at both top corners take the width from the canvas, so sizeDelta adds 0 to it and
    // sets just the height; the top pivot makes the bar hang from the edge.
    bar.rect().anchorMin = {0, 1};
    bar.rect().anchorMax = {1, 1};
    bar.rect().pivot = {0.5f, 1};
    bar.rect().sizeDelta = {0, ui::kTopBar};
    bar.AddComponent<Image>(ui::kPanel).raycastTarget = true;

    auto& name =
        ui::Label(bar, "SectionName", "", ui::kSectionName, TextAlign::Left, ui::kText, true);
    // The right inset of 540 keeps a long name clear of the balance pill, which is 400 wide plus
    // its margin.
    name.gameObject().rect().Stretch(ui::kMargin, 0, 540, 0);

    GameObject& pill = bar.AddChild("BalancePill");
    pill.rect().Place({1, 0.5f}, {-ui::kMargin, 0}, {400, 96}, {1, 0.5f});
    pill.AddComponent<Image>(ui::kRaised, 48);
    GameObject& coin = pill.AddChild("Coin");
    coin.rect().Place({0, 0.5f}, {16, 0}, {64, 64}, {0, 0.5f});
    coin.AddComponent<Image>("ui/coin");
    auto& label = ui::Label(pill, "Balance", "", ui::kBody, TextAlign::Right, ui::kAccent, true);
    label.gameObject().rect().Stretch(90, 0, 28, 0);
    balance = &label;
    return name;
}

void BuildBottomBar(SwichCategories& switcher) {
    GameObject& bar = switcher.gameObject();
    bar.rect().anchorMin = {0, 0};
    bar.rect().anchorMax = {1, 0};
    bar.rect().pivot = {0.5f, 0};
    bar.rect().sizeDelta = {0, ui::kBottomBar};
    bar.AddComponent<Image>(ui::kPanel).raycastTarget = true;
    auto& marker = bar.AddComponent<AdditionButton>();

    // Equal shares of the canvas width; button i is centred at width * (i + 0.5), so the buttons
    // touch and leave no dead strip between them.
    const float width = Scene::kCanvasSize.x / static_cast<float>(MenuShell::kSectionCount);
    std::vector<Button*> buttons;
    std::vector<Text*> labels;
    for (int i = 0; i < MenuShell::kSectionCount; ++i) {
        const auto& info = kSections[i];
        GameObject& object = bar.AddChild(std::string(info.object) + "Button");
        object.rect().Place({0, 0.5f}, {width * (static_cast<float>(i) + 0.5f), 0},
                            {width, ui::kBottomBar});
        auto& button = object.AddComponent<Button>();
        GameObject& icon = object.AddChild("Icon");
        icon.rect().Place({0.5f, 1}, {0, -24}, {88, 88}, {0.5f, 1});
        auto& iconImage = icon.AddComponent<Image>(info.icon);
        // The button's own object has no image, so the icon serves as the graphic that shows its
        // state.
        button.targetGraphic = iconImage;
        auto& label =
            ui::Label(object, "Label", info.en, ui::kSmall, TextAlign::Center, ui::kTextSecondary);
        label.gameObject().rect().Stretch(0, 16, 0, 120);
        // Six names share the bar's width and the longest fills its button at this size, so
        // they keep it with the larger text too; the icons above them say the same.
        label.fontSize = ui::kSmall;
        label.gameObject().AddComponent<Language>(info.ru, info.en);
        buttons.push_back(&button);
        labels.push_back(&label);
        // Names are added in the same order as the section objects in BuildMenuShell, so one index
        // finds both.
        switcher.nameCategori.push_back({info.ru, info.en});
    }
    // Each button switches to its section and marks itself as the selected one.
    auto select = [buttons, labels, &marker](std::size_t chosen) {
        // The lambda holds copies of both lists because they are locals that end with this
        // function, while the marker lives on in the bar. It goes through all buttons, so the
        // previous choice is cleared without being remembered.
        for (std::size_t j = 0; j < buttons.size(); ++j) {
            if (j == chosen)
                marker.ButtonOnSelected(*buttons[j]);
            else
                marker.ButtonOffSelected(*buttons[j]);
            labels[j]->color = j == chosen ? ui::kAccent : ui::kTextSecondary;
        }
    };
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->AddListener([&switcher, select, i] {
            switcher.ActiveCategories(static_cast<int>(i));
            select(i);
        });
    // Only marks the first button; it does not activate a section.
    select(0);
}

}  // namespace

MenuShell BuildMenuShell(Scene& scene) {
    MenuShell shell;
    GameObject& canvas = scene.root().AddChild("Canvas");
    canvas.rect().Stretch();
    shell.canvas = &canvas;
    shell.background = &BuildBackground(canvas);

    GameObject& center = ui::Fill(canvas, "Center", 0, ui::kBottomBar, 0, ui::kTopBar);
    shell.center = &center;
    for (int i = 0; i < MenuShell::kSectionCount; ++i) {
        GameObject& section = ui::Fill(center, kSections[i].object);
        // Sections start hidden, and showing one is left to the switcher.
        section.SetActive(false);
        shell.sections[static_cast<std::size_t>(i)] = &section;
    }

    Text& sectionName = BuildTopBar(canvas, shell.balance);
    // Found by the name BuildTopBar gives it, so the two must change together.
    shell.topBar = canvas.FindChild("TopBar");
    GameObject& bottom = canvas.AddChild("BottomBar");
    auto& switcher = bottom.AddComponent<SwichCategories>();
    switcher.barCategoriesName = sectionName;
    for (auto* section : shell.sections) switcher.categories.emplace_back(section);
    bottom.AddComponent<AudioSource>("sounds/click");
    BuildBottomBar(switcher);

    // Added last so that an open modal covers the sections and both bars.
    shell.modals = &ui::Fill(canvas, "Modals");
    return shell;
}

void AddComingSoonPanels(MenuShell& shell) {
    for (auto* section : shell.sections) {
        // Any child counts as content, so a section filled after this call would keep the panel as
        // well.
        if (section->childCount() > 0) continue;
        auto& card = ui::Fill(*section, "ComingSoon", 140, 560, 140, 560);
        card.AddComponent<Image>(ui::kPanel, ui::kPanelRadius);
        auto& text = ui::Label(card, "Text", "Coming soon", ui::kBody, TextAlign::Center,
                               ui::kTextSecondary);
        text.gameObject().AddComponent<Language>("Скоро здесь что-то появится", "Coming soon");
    }
}

}  // namespace cr
