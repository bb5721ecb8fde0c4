/*
 * Turns a case's computed odds into a scrolling list inside a modal, with a heading row per rarity
 * and the skins below it. BuildOddsPanel creates the hidden modal, hands the list its rows object
 * and summary text, and hangs an open button on the case view, which must therefore exist first.
 * Pressing that button asks OpenCase for the odds and passes them to Show, which drops the old
 * rows, builds new ones and then reveals the modal.
 */
#include "cases/CaseOddsPanel.h"

#include <algorithm>
#include <cstdio>

#include "cases/OpenCase.h"
#include "items/CloseControl.h"
#include "items/Drop.h"
#include "items/Items.h"
#include "items/RarityMark.h"
#include "platform/LayoutGroup.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"
#include "ui/NumberText.h"
#include "ui/Ui.h"

namespace cr {
namespace {

// Equals the viewport's width, 940 less 40 on both sides; the rightmost column also ends here, at
// 700 + 160.
constexpr float kListWidth = 860;

// Room for a long skin name in two lines of the list's text.
float RowHeight(const GameObject& at) {
    return std::max(64.f, 2.4f * ui::TextSize(at, ui::kSmall));
}

// `left` is measured from the row's left edge. The columns must not overlap: in a skin row they
// span 32 to 512, 520 to 680 and 700 to 860.
Text& Cell(GameObject& row, std::string name, std::string text, float left, float width,
           TextAlign align, Color color, bool bold = false) {
    auto& label = ui::Label(row, std::move(name), std::move(text), ui::kSmall, align, color, bold);
    label.gameObject().rect().Place({0, 0.5f}, {left, 0}, {width, RowHeight(row)}, {0, 0.5f});
    return label;
}

GameObject& Row(GameObject& rows, const std::string& name) {
    GameObject& row = rows.AddChild(name);
    row.rect().sizeDelta = {kListWidth, RowHeight(rows)};
    return row;
}

}  // namespace

// Takes a fraction, not a percentage: 0.0064 becomes "0.640 %" and 0.1598 becomes "15.98 %".
std::string ChanceText(double chance) {
    char text[32];
    std::snprintf(text, sizeof text, chance < 0.01 ? "%.3f %%" : "%.2f %%", chance * 100);
    return text;
}

void CaseOddsList::Show(const CaseOdds& odds, float casePrice) {
    if (!rows || !summary) return;
    for (GameObject& row : rows->children()) scene().Destroy(row);
    const Prefs& prefs = services().prefs();
    const Items* catalogue = nullptr;
    if (GameObject* list = scene().Find("ItemsList")) catalogue = list->GetComponent<Items>();

    // No rarity is -1, so the first skin opens a heading. Later headings come when the rarity
    // changes, which relies on the skins being sorted by rarity; unsorted ones would repeat
    // headings.
    int shownRarity = -1;
    for (const SkinOdds& skin : odds.skins) {
        if (skin.rarity != shownRarity) {
            shownRarity = skin.rarity;
            GameObject& head = Row(*rows, "Rarity" + std::to_string(skin.rarity));
            GameObject& mark = head.AddChild("Mark");
            mark.rect().Place({0, 0.5f}, {0, 0}, {16, 48}, {0, 0.5f});
            // Keeps this neutral colour when there is no catalogue or no colour for the rarity.
            // The cast below makes the number a rarity; a plain int is looked up as a skin id, as
            // in OpenCase::ColorsDrop.
            auto& swatch = mark.AddComponent<Image>(ui::kTextSecondary, 4);
            if (catalogue)
                if (auto color = catalogue->RarityColor(
                        static_cast<ItemsParanetrs::ComponentType>(skin.rarity)))
                    swatch.color = *color;
            const RarityWords& words = RarityWordsOf(skin.rarity);
            Cell(head, "Name", Localized(prefs, words.ru, words.en), 32, 560, TextAlign::Left,
                 ui::kText, true);
            Cell(head, "Chance", ChanceText(odds.byRarity[static_cast<std::size_t>(skin.rarity)]),
                 600, 260, TextAlign::Right, ui::kText, true);
        }
        GameObject& row = Row(*rows, "Skin" + std::to_string(skin.id));
        std::string name = catalogue && catalogue->Contains(skin.id)
                               ? catalogue->item[static_cast<std::size_t>(skin.id)].name
                               : std::to_string(skin.id);
        Cell(row, "Name", std::move(name), 32, 480, TextAlign::Left, ui::kTextSecondary);
        Cell(row, "Price", MoneyText(skin.price), 520, 160, TextAlign::Right, ui::kAccent);
        Cell(row, "Chance", ChanceText(skin.chance), 700, 160, TextAlign::Right, ui::kText);
    }
    rows->rect().sizeDelta = {0, static_cast<float>(rows->childCount()) * RowHeight(*rows)};
    if (auto* scroll = rows->parent() ? rows->parent()->GetComponent<ScrollRect>() : nullptr)
        scroll->SetVerticalPosition(0);

    // A price of zero or less gives 0 instead of a division by zero. An average prize of 85 from a
    // case of 100 gives 0.85, written as "85.00 %".
    const double back = casePrice > 0 ? odds.expectedValue / static_cast<double>(casePrice) : 0;

    summary->SetText(Localized(prefs, "Средний приз: ", "Average prize: ") +
                     CentsText(odds.expectedValue) + Localized(prefs, " из ", " of ") +
                     MoneyText(casePrice) + " (" + ChanceText(back) + ")");
    // This component sits on the dimmer, so activating its object brings up the box inside it too.
    gameObject().SetActive(true);
}

CaseOddsList& BuildOddsPanel(OpenCase& roll, GameObject& panel) {
    GameObject& box = ui::Modal(panel, "PanelOdds", {940, 1500});
    GameObject& dimmer = *box.parent();
    auto& list = dimmer.AddComponent<CaseOddsList>();

    auto& title =
        ui::Label(box, "Title", "Odds", ui::kSectionName, TextAlign::Center, ui::kText, true);
    title.gameObject().rect().Place({0.5f, 1}, {0, -30}, {860, 80}, {0.5f, 1});
    title.gameObject().AddComponent<Language>("Шансы", "Odds");

    // The bottom inset of 330 clears the summary, which spans 200 to 320, and the top inset of 130
    // clears the title, which ends at 110.
    GameObject& viewport = ui::Fill(box, "Viewport", 40, 330, 40, 130);
    GameObject& rows = viewport.AddChild("Rows");
    rows.rect().SetAnchors({0, 1}, {1, 1});
    rows.rect().pivot = {0.5f, 1};
    rows.AddComponent<ColumnLayout>();
    viewport.AddComponent<ScrollRect>().content = rows;
    list.rows = rows;

    list.summary = ui::Label(box, "Summary", "", ui::kBody, TextAlign::Center, ui::kAccent, true);
    list.summary->gameObject().rect().Place({0.5f, 0}, {0, 200}, {860, 120}, {0.5f, 0});

    AddCloseControl(box, dimmer);
    dimmer.SetActive(false);

    // The odds of the case on view, worked out from the groups the case list filled.
    Button& open =
        ui::MakeButton(*roll.caseOpner, "Odds", "Odds", ui::ButtonStyle::Ghost, ui::kBody);
    open.Label()->gameObject().AddComponent<Language>("Шансы", "Odds");
    open.gameObject().rect().Place({1, 1}, {-ui::kMargin, 0}, {220, 96}, {1, 1});
    // The odds are worked out at the press, not when the panel is built, so they follow whichever
    // case is on view.
    open.AddListener([&roll, &list] {
        Drop::PlayClick(roll.scene());
        list.Show(roll.Odds(), roll.pricentCase);
    });
    // Listed among the panel's controls so that BttnActive(false) locks it when a roll starts.
    roll.contentObj.emplace_back(open.gameObject());
    return list;
}

}  // namespace cr
