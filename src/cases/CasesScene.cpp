/*
 * Builds the scrolling list of cases and links its buttons to one shared case panel. A button
 * carries its own case's data in a CaseBttn; a press lets that CaseBttn set up the panel and then
 * shows it. A roll completed at start takes the same path, with the button found by case name
 * instead of by a press, and then has OpenCase rebuild the stopped strip. The returned section
 * holds plain pointers into the scene, so it is usable only while those objects live.
 */
#include "cases/CasesScene.h"

#include "cases/CaseBttn.h"
#include "cases/CaseCards.h"
#include "cases/OpenCase.h"
#include "items/Drop.h"
#include "items/Inventory.h"
#include "online/Connector.h"
#include "platform/LayoutGroup.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "ui/MenuShell.h"
#include "ui/NumberText.h"
#include "ui/Ui.h"

namespace cr {
namespace {

constexpr Vec2 kCaseButtonSize{480, 560};
constexpr float kListGap = 40;
// Four to a row in the panel's contents, rows 195 apart.
constexpr Vec2 kContentsCardSize{232, 180};

// Picture, name, price and the lock notice, the names CaseBttn looks for.
void BuildCaseButton(GameObject& object) {
    // The parts are stacked from the bottom edge: the price spans 28 to 92 and the name 100 to
    // 170, which is where the picture's bottom inset begins.
    object.rect().sizeDelta = kCaseButtonSize;
    auto& backdrop = object.AddComponent<Image>(ui::kPanel, ui::kPanelRadius);
    backdrop.outlineColor = ui::kOutline;
    backdrop.outlineWidth = 3;
    backdrop.raycastTarget = true;
    object.AddComponent<Button>().targetGraphic = backdrop;

    ui::Fill(object, "ImageCase", 30, 170, 30, 30).AddComponent<Image>();
    auto& name =
        ui::Label(object, "NameCase", "", ui::kCardName, TextAlign::Center, ui::kText, true);
    name.gameObject().rect().Place({0.5f, 0}, {0, 100}, {kCaseButtonSize.x - 40, 70}, {0.5f, 0});
    auto& price = ui::Label(object, "Pricent", "", ui::kBody, TextAlign::Center, ui::kAccent, true);
    price.gameObject().rect().Place({0.5f, 0}, {0, 28}, {kCaseButtonSize.x - 40, 64}, {0.5f, 0});

    // Covers the whole button with a shade of 0.78 opacity, so the case stays faintly visible
    // under the notice.
    GameObject& lock = ui::Fill(object, "PanelLvl");
    auto& shade = lock.AddComponent<Image>(Color{0.07f, 0.08f, 0.11f, 0.78f}, ui::kPanelRadius);
    shade.raycastTarget = true;
    auto& notice = ui::Label(lock, "Text", "", ui::kSmall, TextAlign::Center, ui::kNegative, true);
    notice.gameObject().rect().Stretch(30, 0, 30, 0);
}

GameObject& BuildCaseList(GameObject& section, std::size_t count) {
    GameObject& list = ui::Fill(section, "CaseList");
    GameObject& viewport = ui::Fill(list, "Viewport");
    GameObject& content = viewport.AddChild("Content");
    content.rect().SetAnchors({0, 1}, {1, 1});
    content.rect().pivot = {0.5f, 1};
    // Rounds up, so an odd last case gets a row of its own: 5 cases make 3 rows, and 3 * 600 + 40
    // gives a height of 1840. No cases leave just the 40 of padding.
    auto rows = static_cast<float>((count + 1) / 2);
    content.rect().sizeDelta = {0, rows * (kCaseButtonSize.y + kListGap) + kListGap};
    auto& grid = content.AddComponent<GridLayout>();
    grid.columns = 2;
    grid.cellSize = kCaseButtonSize;
    grid.spacing = {kListGap, kListGap};
    // Centres the two columns: a canvas 1080 wide would leave 40 on either side of 480 + 40 + 480.
    grid.paddingLeft = (Scene::kCanvasSize.x - 2 * kCaseButtonSize.x - kListGap) / 2;
    grid.paddingTop = kListGap;
    auto& scroll = viewport.AddComponent<ScrollRect>();
    scroll.content = content;
    return content;
}

}  // namespace

// The shell's cases section and its modals object must already exist, as both are dereferenced
// here.
CasesSection BuildCasesSection(MenuShell& shell, const std::vector<CaseContent>& cases,
                               Connector& connector) {
    CasesSection built;
    GameObject& section = *shell.sections[MenuShell::kCases];
    GameObject& content = BuildCaseList(section, cases.size());
    built.list = section.FindChild("CaseList");
    built.panel = &BuildCasePanel(*shell.modals);
    built.panel->profil = connector;
    GameObject& panel = built.panel->gameObject();

    for (const auto& c : cases) {
        GameObject& object = content.AddChild(c.id);
        BuildCaseButton(object);
        auto& bttn = object.AddComponent<CaseBttn>();
        bttn.iconCase = c.picture;
        bttn.nameCaseRU = c.nameCaseRU;
        bttn.nameCaseEN = c.nameCaseEN;
        bttn.pricentCase = c.pricentCase;
        bttn.itemsCase = c.itemsCase;
        bttn.lvlOpenCase = c.lvlOpenCase;
        bttn.panelOpenCase = panel;
        bttn.prefabsDrop = CaseContentsCard(kContentsCardSize);
        // The CaseBttn sets the panel up while it is still hidden, so the panel does not appear
        // with the previous case on it.
        object.GetComponent<Button>()->AddListener([&bttn, &panel] {
            Drop::PlayClick(bttn.scene());
            bttn.OpenCase();
            panel.SetActive(true);
        });
        built.buttons.push_back(&bttn);
    }
    return built;
}

void ShowRollsFinishedAtStart(const CasesSection& section, Inventory& inventory) {
    // The section is captured by value because the handler outlives this call; the copy holds
    // pointers, and the buttons and panel behind them must still exist when it runs.
    inventory.rollFinished.push_back([section](const PlayerChange& outcome,
                                               const nlohmann::json& shown) {
        // "prize" is the kind simulateCases gives the outcome of a case roll; outcomes of other
        // kinds are left alone.
        if (outcome.kind != "prize" || outcome.gained.empty() || !section.panel) return;
        const std::string name = shown.value("case", std::string());
        for (CaseBttn* bttn : section.buttons) {
            // The record's name is OpenCase::nameCase as it stood when the roll was paid, so it
            // has to be the Russian name whatever the language. If two cases share a name, the
            // first on the list is used.
            if (bttn->nameCaseRU != name) continue;
            bttn->OpenCase();
            section.panel->gameObject().SetActive(true);
            section.panel->ShowFinished(shown, outcome.gained.front().first);
            return;
        }
        // Only the display is given up here: the panel stays closed and the name is logged.
        section.panel->services().log.Warning("cases: the roll finished at start was of case \"" +
                                              name + "\", which is not on the list");
    });
}

}  // namespace cr
