/*
 * Builds the inventory section of the menu and its windows, and wires them to the Inventory
 * component it adds to the camera. BuildInventorySection runs the steps in order: the grid with
 * its view, the empty state, the tools, then the selling and message windows. The later steps use
 * references that the earlier ones stored in Inventory. Both windows and the empty state start
 * hidden. OfferDoubledSale may be called afterwards to reveal the second sale button.
 */
#include "items/InventoryScene.h"

#include "items/ChildDestroy.h"
#include "items/Drop.h"
#include "items/DropCard.h"
#include "items/InvActiv.h"
#include "items/Inventory.h"
#include "items/InventoryGrid.h"
#include "items/InventoryTools.h"
#include "items/InventoryView.h"
#include "items/PrizeFrame.h"
#include "platform/LayoutGroup.h"
#include "platform/Scene.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ScrollRect.h"
#include "ui/Language.h"
#include "ui/MenuShell.h"
#include "ui/Ui.h"

namespace cr {
namespace {

// Card height plus gap makes exactly one row of kInventoryGridRowHeight, the step by which the
// grid grows.
constexpr float kGridGap = kInventoryGridRowHeight - kDropCardSize.y;
// The selling window's height, and what the doubled-sale control adds to it.
constexpr float kSellingHeight = 1040, kDoubledSaleHeight = 140;
// What ChildDestroy shrinks the grid back to: room for the first row.
constexpr float kGridStartHeight = ChildDestroy::kContentHeight;

// Hangs `object` from the top centre of its parent. `top` counts downwards from that edge, hence
// the minus sign.
void Place(GameObject& object, float top, Vec2 size) {
    object.rect().Place({0.5f, 1}, {0, -top}, size, {0.5f, 1});
}

GameObject& BuildGrid(GameObject& section, Inventory& inventory) {
    auto& scroll = section.AddComponent<ScrollRect>();
    GameObject& grid = section.AddChild("Content");
    // Spans the section's width and hangs from its top edge; with the pivot at the top as well,
    // added rows extend the grid downwards.
    grid.rect().SetAnchors({0, 1}, {1, 1});
    grid.rect().pivot = {0.5f, 1};
    grid.rect().sizeDelta = {0, kGridStartHeight};
    auto& layout = grid.AddComponent<GridLayout>();
    layout.cellSize = kDropCardSize;
    layout.columns = kInventoryGridColumns;
    layout.spacing = {kGridGap, kGridGap};
    // Centres the columns by halving the width left beside the cards and the gaps between them.
    // The 2 is the number of gaps for three columns and has to follow kInventoryGridColumns.
    layout.paddingLeft =
        (Scene::kCanvasSize.x - kInventoryGridColumns * kDropCardSize.x - 2 * kGridGap) / 2;
    layout.paddingTop = kGridGap;
    scroll.content = grid;

    auto& view = grid.AddComponent<InventoryView>();
    view.store = inventory;
    view.scroll = scroll;
    // The template runs for each card made. It captures `view` by reference, which holds because
    // the view itself stores the template. BuildDropCard must leave a Button on the card, since
    // the pointer is used unchecked.
    view.card = {"Drop", [&view](GameObject& card) {
                     Drop& drop = BuildDropCard(card, true);
                     card.GetComponent<Button>()->AddListener([&view, &drop] { view.Tap(drop); });
                 }};
    inventory.conteinerDrop = grid;
    // BuildEmptyState and the tools reach the view through this reference, so the grid has to be
    // built before them.
    inventory.view = view;
    section.AddComponent<InvActiv>()._inventory = inventory;
    section.AddComponent<ChildDestroy>();
    return grid;
}

void BuildEmptyState(GameObject& section, Inventory& inventory) {
    GameObject& empty = section.AddChild("Empty");
    empty.rect().sizeDelta = {840, 560};
    // Centred on the whole section: the tools above the grid are hidden while it shows.
    empty.rect().anchoredPosition = {0, kInventoryToolsHeight / 2};
    empty.AddComponent<Image>(ui::kPanel, ui::kPanelRadius);
    GameObject& icon = empty.AddChild("Icon");
    Place(icon, 60, {160, 160});
    icon.AddComponent<Image>("ui/inventory").color = ui::kTextSecondary;
    Place(TwoLanguageLabel(empty, "Title", "Пока нет скинов", "No skins yet", ui::kSectionName,
                           ui::kText, true)
              .gameObject(),
          250, {760, 80});
    Place(TwoLanguageLabel(
              empty, "Hint", "Откройте кейс: все скины, которые вы оставите, будут здесь.",
              "Open a case: every skin you keep lands here.", ui::kBody, ui::kTextSecondary)
              .gameObject(),
          350, {720, 180});
    empty.SetActive(false);
    inventory.view->emptyState = empty;
}

Button& BuildSellingWindow(GameObject& modals, Inventory& inventory) {
    // ui::Modal returns the inner panel; its parent is the whole window, the object that is shown
    // and hidden.
    GameObject& panel = ui::Modal(modals, "SellingWindow", {840, kSellingHeight});
    GameObject& window = *panel.parent();
    auto& parts = inventory.windowsSilling;
    parts.windows = window;

    Place(TwoLanguageLabel(panel, "Title", "Продажа скина", "Sell this skin", ui::kSectionName,
                           ui::kText, true)
              .gameObject(),
          50, {640, 80});
    Button& close = ui::MakeButton(panel, "Close", "✕", ui::ButtonStyle::Ghost);
    close.gameObject().rect().Place({1, 1}, {-24, -24}, {110, 110}, {1, 1});
    close.AddListener([&window] {
        Drop::PlayClick(window.scene());
        window.SetActive(false);
    });

    GameObject& frame = panel.AddChild("Frame");
    Place(frame, 170, {640, 460});
    PrizeFrame prize = BuildPrizeFrame(frame);
    parts.spriteColor = prize.rarityColor;
    parts.spawnPoint = prize.spawnPoint;
    parts.spritePrefabs = std::move(prize.picture);

    parts.nameSkinsText =
        ui::Label(panel, "Name", "", ui::kBody, TextAlign::Center, ui::kText, true);
    Place(parts.nameSkinsText->gameObject(), 660, {760, 60});
    parts.pricent = ui::Label(panel, "Price", "", ui::kTitle, TextAlign::Center, ui::kAccent, true);
    Place(parts.pricent->gameObject(), 730, {760, 90});

    Button& sell = TwoLanguageButton(panel, "Sell", "Продать", "Sell", ui::ButtonStyle::Primary);
    Place(sell.gameObject(), 860, {640, 120});
    // Captures the store, not a card: SellingDrop sells whichever card the window shows at the
    // time of the click.
    sell.AddListener([&inventory] {
        Drop::PlayClick(inventory.scene());
        inventory.SellingDrop();
    });
    // Hidden until rewarded videos can pay it (OfferDoubledSale).
    Button& sellX2 =
        TwoLanguageButton(panel, "SellX2", "Продать ×2", "Sell ×2", ui::ButtonStyle::Secondary);
    // Sits at 1000, 20 below the end of the Sell button (860 + 120). It reaches down to 1120, past
    // the panel's height of 1040, until OfferDoubledSale makes that 1180.
    Place(sellX2.gameObject(), kSellingHeight - 40, {640, 120});
    sellX2.gameObject().SetActive(false);

    window.SetActive(false);
    return sellX2;
}

GameObject& BuildMessageWindow(GameObject& modals, Inventory& inventory) {
    GameObject& panel = ui::Modal(modals, "InventoryMessage", {840, 620});
    GameObject& window = *panel.parent();
    inventory.messageText = ui::Label(panel, "Text", "", ui::kBody);
    inventory.messageText->gameObject().rect().Stretch(50, 200, 50, 50);
    Button& ok = TwoLanguageButton(panel, "Ok", "Понятно", "OK", ui::ButtonStyle::Primary);
    // Anchored to the bottom edge, so the offset is positive: the button covers the panel from 50
    // to 170 above that edge.
    ok.gameObject().rect().Place({0.5f, 0}, {0, 50}, {520, 120}, {0.5f, 0});
    ok.AddListener([&window] {
        Drop::PlayClick(window.scene());
        window.SetActive(false);
    });
    inventory.messageWindow = window;
    window.SetActive(false);
    return window;
}

}  // namespace

InventorySection BuildInventorySection(GameObject& camera, MenuShell& shell) {
    InventorySection built;
    Inventory& inventory = camera.AddComponent<Inventory>();
    built.inventory = &inventory;
    // The shell's inventory section and its modals layer must exist before this call; both are
    // dereferenced unchecked.
    GameObject& section = *shell.sections[MenuShell::kInventory];
    built.grid = &BuildGrid(section, inventory);
    BuildEmptyState(section, inventory);
    // Finds the InvActiv that BuildGrid put on the section, so the tools cannot be built before
    // the grid.
    section.GetComponent<InvActiv>()->tools =
        BuildInventoryTools(section, *shell.modals, *inventory.view);
    built.sellX2 = &BuildSellingWindow(*shell.modals, inventory);
    // Filled in by BuildSellingWindow just above; read earlier, it would still be empty.
    built.sellingWindow = inventory.windowsSilling.windows.get();
    built.messageWindow = &BuildMessageWindow(*shell.modals, inventory);
    return built;
}

void OfferDoubledSale(InventorySection& section, std::function<void()> watchVideo) {
    GameObject& button = section.sellX2->gameObject();
    // The button's own active flag marks the offer as made. A second call returns here; otherwise
    // one click would start the video twice and the panel would grow by another 140.
    if (button.activeSelf()) return;
    // The click only runs `watchVideo`; no sale is made in this handler. The callback is moved
    // into the listener, which owns it from then on.
    section.sellX2->AddListener([&button, watchVideo = std::move(watchVideo)] {
        Drop::PlayClick(button.scene());
        watchVideo();
    });
    button.SetActive(true);
    // The button's parent is the selling panel, which grows from 1040 to 1180 so that the button
    // fits with 60 to spare beneath it.
    button.parent()->rect().sizeDelta.y += kDoubledSaleHeight;
}

}  // namespace cr
