/*
 * Builds the pieces the mini-game screens have in common: captions in two languages, header rows,
 * card grids, the skin picker, the prize display and message windows. Each builder adds child
 * objects to the parent it is given and returns the part the caller goes on to fill or wire.
 * Object names matter, since other code reaches children by name, and so does the depth of
 * nesting, since callers walk up from a returned grid to its scroll view.
 */
#include "minigames/MiniGamesUi.h"

#include "items/ChildDestroy.h"
#include "items/Drop.h"
#include "items/DropCard.h"
#include "items/Inventory.h"
#include "items/InventoryGrid.h"
#include "items/Items.h"
#include "items/LoadDrop.h"
#include "items/PrizeFrame.h"
#include "minigames/WinDrop.h"
#include "platform/LayoutGroup.h"
#include "platform/Scene.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ScrollRect.h"
#include "ui/Language.h"

namespace cr::mgui {

// The label starts with the English text; the Language component added to the same object carries
// both texts.
Text& Caption(GameObject& parent, std::string name, const char* ru, const char* en, float size,
              TextAlign align, Color color, bool bold) {
    Text& text = ui::Label(parent, std::move(name), en, size, align, color, bold);
    text.gameObject().AddComponent<Language>(ru, en);
    return text;
}

Button& CaptionButton(GameObject& parent, std::string name, const char* ru, const char* en,
                      ui::ButtonStyle style) {
    Button& button = ui::MakeButton(parent, std::move(name), en, style);
    button.Label()->gameObject().AddComponent<Language>(ru, en);
    return button;
}

// Anchor and pivot are both the top centre, so a negative y moves the object down by exactly
// `top`, whatever its height.
void PlaceFromTop(GameObject& object, float top, Vec2 size, float x) {
    object.rect().Place({0.5f, 1}, {x, -top}, size, {0.5f, 1});
}

Button& Header(GameObject& screen, const char* ru, const char* en) {
    GameObject& row = screen.AddChild("Header");
    // Anchored to both top corners, the row takes its parent's full width; the 0 in sizeDelta adds
    // nothing to it.
    row.rect().SetAnchors({0, 1}, {1, 1});
    row.rect().pivot = {0.5f, 1};
    row.rect().sizeDelta = {0, kHeaderHeight};
    Caption(row, "Title", ru, en, ui::kSectionName, TextAlign::Center, ui::kText, true);
    Button& back = CaptionButton(row, "Back", "‹ Назад", "‹ Back", ui::ButtonStyle::Ghost);
    back.gameObject().rect().Place({0, 0.5f}, {ui::kMargin, 0}, {240, 110}, {0, 0.5f});
    return back;
}

// Relies on the components of the screen resetting themselves in OnDisable, as Roulette does with
// its choice.
void Reopen(GameObject& screen) {
    screen.SetActive(false);
    screen.SetActive(true);
}

GameObject& CardGrid(GameObject& parent, std::string name, float top, float height, bool viewport) {
    GameObject& view = parent.AddChild(std::move(name));
    view.rect().SetAnchors({0, 1}, {1, 1});
    view.rect().pivot = {0.5f, 1};
    view.rect().anchoredPosition = {0, -top};
    view.rect().sizeDelta = {0, height};
    auto& scroll = view.AddComponent<ScrollRect>();
    // This decides how far the grid is from its scroll view: one parent up without a viewport, two
    // with one.
    GameObject& holder = viewport ? ui::Fill(view, "Viewport") : view;
    GameObject& grid = holder.AddChild("Content");
    grid.rect().SetAnchors({0, 1}, {1, 1});
    grid.rect().pivot = {0.5f, 1};
    grid.rect().sizeDelta = {0, ChildDestroy::kContentHeight};
    auto& layout = grid.AddComponent<GridLayout>();
    // Card height plus gap makes exactly one inventory row height, so rows repeat at that
    // distance.
    const float gap = kInventoryGridRowHeight - kDropCardSize.y;
    layout.cellSize = kDropCardSize;
    layout.columns = kInventoryGridColumns;
    layout.spacing = {gap, gap};
    // Centres the columns by halving the width left over. The 2 counts the gaps between three
    // columns and has to change with the column count. With cards 300 wide, gaps of 30 and a
    // canvas of 1080 it would be (1080 - 900 - 60) / 2 = 60.
    layout.paddingLeft =
        (Scene::kCanvasSize.x - kInventoryGridColumns * kDropCardSize.x - 2 * gap) / 2;
    layout.paddingTop = gap;
    scroll.content = grid;
    return grid;
}

GameObject& Picker(GameObject& parent, float top, float height, Inventory* inventory, Items* items,
                   void (*action)(Drop&)) {
    GameObject& grid = CardGrid(parent, "Picker", top, height);
    // The grid has no viewport here, so its parent is the scroll view itself.
    grid.parent()->AddComponent<ChildDestroy>();
    auto& picker = grid.AddComponent<LoadDrop>();
    picker.item = items;
    picker._inventory = inventory;
    picker.bttnCrafting = {
        "Drop", [action](GameObject& card) {
            Drop& drop = BuildDropCard(card, true);
            card.GetComponent<Button>()->AddListener([&drop, action] { action(drop); });
        }};
    return grid;
}

// The name starts 30 below the frame (460 + 30 = 490) and the price 10 below the name (490 + 70 +
// 10 = 570).
void ResultDisplay(GameObject& panel, WinDrop& win, float top) {
    GameObject& frame = panel.AddChild("Frame");
    PlaceFromTop(frame, top, {640, 460});
    PrizeFrame prize = BuildPrizeFrame(frame);
    win.DropWinSpriteColor = prize.rarityColor;
    win.SpawnPointDropWinSprite = prize.spawnPoint;
    win.DropWinSprite = std::move(prize.picture);
    Text& name = ui::Label(panel, "Name", "", ui::kBody, TextAlign::Center, ui::kText, true);
    PlaceFromTop(name.gameObject(), top + 490, {900, 70});
    win.nameSkinsText = name;
    Text& price =
        ui::Label(panel, "Price", "", ui::kSectionName, TextAlign::Center, ui::kAccent, true);
    PlaceFromTop(price.gameObject(), top + 570, {600, 80});
    win.DropWinPricent = price;
}

GameObject& MessageWindow(GameObject& parent, std::string name, Vec2 size) {
    GameObject& panel = ui::Modal(parent, std::move(name), size);
    // The panel's parent is the whole window, and that is what OK hides; callers add their content
    // to the panel.
    GameObject& window = *panel.parent();
    Button& ok = CaptionButton(panel, "OK", "Понятно", "OK");
    ok.gameObject().rect().Place({0.5f, 0}, {0, 40}, {400, 120}, {0.5f, 0});
    ok.AddListener([&window] {
        Drop::PlayClick(window.scene());
        window.SetActive(false);
    });
    window.SetActive(false);
    return panel;
}

}  // namespace cr::mgui
