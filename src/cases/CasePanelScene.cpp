// The case panel: case view, contents, strip and prize panel.
#include <functional>

#include "cases/CaseBttn.h"
#include "cases/CaseCards.h"
#include "cases/CaseOddsPanel.h"
#include "cases/CasesScene.h"
#include "cases/OpenCase.h"
#include "cases/PrizeReveal.h"
#include "cases/ScrollScript.h"
#include "items/ChildDestroy.h"
#include "items/Drop.h"
#include "platform/LayoutGroup.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/AudioSource.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/UIGradient.h"
#include "ui/Language.h"
#include "ui/Ui.h"

namespace cr {
namespace {

// Where the case view and the roll view sit: the upper part of the panel, under the top bar.
constexpr float kStageTop = 140, kStageHeight = 700;

// Both views get the same rectangle, from 140 to 840 below the panel's top, so they are swapped by
// activating one and hiding the other, never shown side by side.
GameObject& Stage(GameObject& panel, std::string name) {
    GameObject& stage = panel.AddChild(std::move(name));
    stage.rect().Place({0.5f, 1}, {0, -kStageTop}, {Scene::kCanvasSize.x, kStageHeight}, {0.5f, 1});
    return stage;
}

// The label starts in English and its Language component holds both wordings. The button's
// listener owns `action`, so whatever the action captures by reference has to live as long as the
// button.
Button& TextButton(GameObject& parent, std::string name, std::string ru, std::string en,
                   ui::ButtonStyle style, std::function<void()> action) {
    Button& button = ui::MakeButton(parent, std::move(name), en, style);
    button.Label()->gameObject().AddComponent<Language>(std::move(ru), std::move(en));
    // The click sounds before the action runs, so an action that hides the button's own panel, as
    // Back does, still gets its sound.
    button.AddListener([&button, action = std::move(action)] {
        Drop::PlayClick(button.scene());
        action();
    });
    return button;
}

// Lays out the view shown before a roll. From the top, the picture takes 0 to 360, the name 370 to
// 450 and the price 450 to 510; the open button starts at 520, so a taller text needs the others
// moved.
void BuildCaseView(OpenCase& roll, GameObject& panel) {
    GameObject& view = Stage(panel, "Case");
    // Set before BuildOddsPanel runs, which dereferences it to attach its button. A roll also
    // hides the case view through this reference.
    roll.caseOpner = view;
    GameObject& picture = view.AddChild("ImageCase");
    picture.rect().Place({0.5f, 1}, {0, 0}, {480, 360}, {0.5f, 1});
    picture.AddComponent<Image>();
    auto& name = ui::Label(view, "NameCase", "", ui::kTitle, TextAlign::Center, ui::kText, true);
    name.gameObject().rect().Place({0.5f, 1}, {0, -370}, {1000, 80}, {0.5f, 1});
    auto& price = ui::Label(view, "Price", "", ui::kBody, TextAlign::Center, ui::kAccent, true);
    price.gameObject().rect().Place({0.5f, 1}, {0, -450}, {1000, 60}, {0.5f, 1});
    Button& open = TextButton(view, "Open", "Открыть", "Open", ui::ButtonStyle::Primary,
                              [&roll] { roll.simulateCases(); });
    open.gameObject().rect().Place({0.5f, 0}, {0, 56}, {480, 124}, {0.5f, 0});
    auto& notice = ui::Label(view, "NoBalans", "Not enough coins", ui::kBody, TextAlign::Center,
                             ui::kNegative, true);
    notice.gameObject().rect().Place({0.5f, 0}, {0, 0}, {1000, 60}, {0.5f, 0});
    notice.gameObject().AddComponent<Language>("Недостаточно монет", "Not enough coins");
    notice.gameObject().SetActive(false);
    // Stays hidden until simulateCases finds the balance below the case's price.
    roll.noBalans = notice.gameObject();
}

// Builds the view that replaces the case view during a roll: a backing band, the moving strip, the
// arrow that marks the stopping place and the skip button. The cells are not made here; OpenCase
// adds them for each roll from the template set at the end.
void BuildRollView(OpenCase& roll, GameObject& panel) {
    GameObject& view = Stage(panel, "Roll");
    roll.sp = view;
    GameObject& band = view.AddChild("Band");
    band.rect().Place({0.5f, 0.5f}, {0, 0}, {Scene::kCanvasSize.x, kStripCellSize.y + 60});
    auto& frame = band.AddComponent<Image>(ui::kPanel);
    frame.outlineColor = ui::kOutline;
    frame.outlineWidth = 3;

    // OpenCase finds the strip by this name under `sp`; renaming it makes simulateCases and
    // ShowFinished refuse with an error.
    GameObject& lenta = view.AddChild("Lenta");
    // A row of 70 cells has 69 gaps between them. The roll places OpenCase's kCells cells, so a
    // change to that count has to be matched here.
    lenta.rect().sizeDelta = {70 * kStripCellSize.x + 69 * kStripGap, kStripCellSize.y};
    lenta.rect().anchoredPosition = ScrollScript::kStartPosition;
    lenta.AddComponent<RowLayout>().spacing = {kStripGap, 0};
    lenta.AddComponent<AudioSource>();
    auto& strip = lenta.AddComponent<ScrollScript>();
    // The order matters: the two lines below pick the closing sounds by index 1 and 2, and the
    // tick at 0 keeps its own category.
    strip.ac = {"sounds/tick", "sounds/close1", "sounds/close2"};
    // One source plays them all; the closing sounds follow the player's win volume.
    SoundMix& mix = panel.scene().services().soundMix();
    mix.SetCategory(strip.ac[1], SoundCategory::Win);
    mix.SetCategory(strip.ac[2], SoundCategory::Win);
    strip.panelOpenCase = panel;

    GameObject& arrow = view.AddChild("Arrow");
    arrow.rect().sizeDelta = {40, kStripCellSize.y + 90};
    GameObject& line = arrow.AddChild("Line");
    line.rect().Place({0.5f, 0.5f}, {0, 0}, {6, kStripCellSize.y + 90});
    // A 34 square turned by 45 degrees becomes a diamond about 48 across, centred on the arrow's
    // top edge, so half of it stands above the line.
    GameObject& tip = arrow.AddChild("Tip");
    tip.rect().Place({0.5f, 1}, {0, 0}, {34, 34}, {0.5f, 0.5f});
    tip.rect().rotation = 45;
    strip.arrow = {line.AddComponent<Image>(ui::kAccent, 3),
                   tip.AddComponent<Image>(ui::kAccent, 4)};

    Button& skip = TextButton(view, "Skip", "Пропустить", "Skip", ui::ButtonStyle::Ghost,
                              [&strip] { strip.Skip(); });
    skip.gameObject().rect().Place({0.5f, 0}, {0, 30}, {420, 110}, {0.5f, 0});
    // Hidden until a roll is started or a finished one is shown; both activate it through
    // `roll.sp`.
    view.SetActive(false);
    roll.prefabsDrop = StripCell();
}

// Builds the scrolling grid of the case's skins in the space left under the stage. The cards
// themselves are not added here.
void BuildContents(GameObject& panel) {
    GameObject& box = ui::Fill(panel, "ContentCase", ui::kMargin, ui::kMargin, ui::kMargin,
                               kStageTop + kStageHeight + ui::kGap);
    box.AddComponent<Image>(ui::kPanel, ui::kPanelRadius);
    GameObject& viewport = ui::Fill(box, "Viewport", 12, 12, 12, 12);
    GameObject& content = viewport.AddChild("Content");
    // Anchored along the viewport's top edge with a top pivot, so extra height extends downward
    // and the first row stays in place.
    content.rect().SetAnchors({0, 1}, {1, 1});
    content.rect().pivot = {0.5f, 1};
    // The height of an empty grid, which is its top padding alone.
    content.rect().sizeDelta = {0, 10};
    auto& grid = content.AddComponent<GridLayout>();
    grid.columns = 4;
    // Matches kContentsCardSize in CasesScene.cpp, the size the cards are built with; change both
    // together.
    grid.cellSize = {232, 180};
    // The vertical gap is derived so that cell plus gap equals CaseBttn's row height: rows 195
    // apart leave 15 between cards 180 high.
    grid.spacing = {12, CaseBttn::kContentsRowHeight - 180};
    grid.paddingTop = 10;
    viewport.AddComponent<ScrollRect>().content = content;
}

// Builds the modal shown when a roll ends and stores its parts in `roll.winObj`, through which
// OpenCase reaches them. The three buttons lead back to OpenCase, which decides what becomes of
// the prize.
void BuildPrizePanel(OpenCase& roll, GameObject& panel) {
    GameObject& box = ui::Modal(panel, "PanelWinDrop", {880, 1250});
    // The modal's box sits inside the dimmer, so hiding or showing the dimmer covers both.
    GameObject& dimmer = *box.parent();
    OpenCase::WinDrop& w = roll.winObj;
    w.PanelWinDrop = dimmer;

    auto& title =
        ui::Label(box, "Title", "Your prize", ui::kSectionName, TextAlign::Center, ui::kText, true);
    title.gameObject().rect().Place({0.5f, 1}, {0, -40}, {800, 80}, {0.5f, 1});
    title.gameObject().AddComponent<Language>("Ваш приз", "Your prize");
    GameObject& frame = box.AddChild("Frame");
    frame.rect().Place({0.5f, 1}, {0, -150}, {720, 520}, {0.5f, 1});
    w.DropWinSpriteColor = frame.AddComponent<Image>(ui::kRaised, ui::kPanelRadius);
    GameObject& spawn = frame.AddChild("SpawnPoint");
    spawn.rect().anchoredPosition = {0, 50};  // the picture goes 50 below it, to the centre
    w.SpawnPointDropWinSprite = spawn;
    spawn.AddComponent<ChildDestroy>().transformChild = true;  // the last prize goes with the panel
    // A template, not an object: the function gives a copy its size and image. At 640 by 460 the
    // picture leaves 40 at the sides and 30 above and below inside the 720 by 520 frame.
    w.DropWinSprite = {"DropWinSprite", [](GameObject& picture) {
                           picture.rect().sizeDelta = {640, 460};
                           picture.AddComponent<Image>();
                       }};
    w.nameSkinsText = ui::Label(box, "Name", "", ui::kBody, TextAlign::Center, ui::kText, true);
    w.nameSkinsText->gameObject().rect().Place({0.5f, 1}, {0, -700}, {820, 70}, {0.5f, 1});
    w.DropWinPricent =
        ui::Label(box, "Price", "", ui::kSectionName, TextAlign::Center, ui::kAccent, true);
    w.DropWinPricent->gameObject().rect().Place({0.5f, 1}, {0, -780}, {820, 70}, {0.5f, 1});

    // Selling and keeping share one method, told apart by the flag. This button spans -390 to -20
    // and Keep 20 to 390, together as wide as the 780 of the button above them.
    Button& sell = TextButton(box, "Sell", "Продать", "Sell", ui::ButtonStyle::Secondary,
                              [&roll] { roll.SellEndSaveDrop(true); });
    sell.gameObject().rect().Place({0.5f, 0}, {-205, 50}, {370, 130}, {0.5f, 0});
    Button& keep = TextButton(box, "Keep", "Забрать", "Keep", ui::ButtonStyle::Primary,
                              [&roll] { roll.SellEndSaveDrop(false); });
    keep.gameObject().rect().Place({0.5f, 0}, {205, 50}, {370, 130}, {0.5f, 0});
    Button& sellX2 = TextButton(box, "SellX2", "Продать ×2", "Sell ×2", ui::ButtonStyle::Secondary,
                                [&roll] { roll.SellX2(); });
    sellX2.gameObject().rect().Place({0.5f, 0}, {0, 200}, {780, 130}, {0.5f, 0});

    auto& reveal = dimmer.AddComponent<PrizeReveal>();
    reveal.target = box;
    reveal.glow = frame.GetComponent<Image>();
    reveal.dimmer = dimmer.GetComponent<Image>();
    dimmer.SetActive(false);
}

}  // namespace

// Assembles the whole panel, hidden, and returns its OpenCase; the caller still has to set
// `profil`, without which rolls go unreported.
OpenCase& BuildCasePanel(GameObject& parent) {
    // Under the top bar, so the balance stays in sight; over the bottom bar, so a roll cannot
    // be left through the section buttons.
    GameObject& panel = ui::Fill(parent, "CasePanel", 0, 0, 0, ui::kTopBar);
    // A raycast target, so touches on empty parts of the panel do not reach the screen behind it.
    panel.AddComponent<Image>(Color{1, 1, 1, 1}).raycastTarget = true;
    auto& gradient = panel.AddComponent<UIGradient>();
    gradient.m_color1 = ui::kBackgroundTop;
    gradient.m_color2 = ui::kBackgroundBottom;
    auto& roll = panel.AddComponent<OpenCase>();

    Button& back = TextButton(panel, "Back", "Назад", "Back", ui::ButtonStyle::Secondary,
                              [&panel] { panel.SetActive(false); });
    back.gameObject().rect().Place({0, 1}, {ui::kMargin, -24}, {240, 96}, {0, 1});
    // Back is locked with the other controls when a roll starts, so the panel cannot be closed
    // with it while the strip moves.
    roll.contentObj.emplace_back(back.gameObject());

    // The case view has to come before the odds panel, whose open button is made a child of it.
    BuildCaseView(roll, panel);
    BuildRollView(roll, panel);
    BuildContents(panel);
    BuildOddsPanel(roll, panel);
    BuildPrizePanel(roll, panel);
    panel.SetActive(false);
    return roll;
}

}  // namespace cr
