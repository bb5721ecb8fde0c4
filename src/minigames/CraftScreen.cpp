// The craft screen: the list of targets, the crafting panel with the five-skin picker, the
// message and the result.
#include "items/Drop.h"
#include "items/DropCard.h"
#include "items/Inventory.h"
#include "items/InventoryGrid.h"
#include "items/Items.h"
#include "minigames/Craft.h"
#include "minigames/MiniGamesScreens.h"
#include "minigames/MiniGamesUi.h"
#include "minigames/SystemsCraft.h"
#include "online/Connector.h"
#include "platform/GameObject.h"
#include "platform/LayoutGroup.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"

namespace cr {
namespace {

// Taller than an item card: the price text across the top takes two lines and the name three
// of the card's text size, around a picture of a fixed height. The price keeps the small size
// with the larger text too: its words fill the card's width at it.
struct TargetCardLayout {
    float price, name, height;

    // If both text sizes were 30, price would be 2 × 1.2 × 30 + 4 = 76, name 3 × 1.2 × 30 + 8 =
    // 116, and height 4 + 76 + 4 + 128 + 12 + 116 + 4 = 344. The 12 between picture and name is
    // the room for the rarity bar.
    explicit TargetCardLayout(const GameObject& at) {
        price = 2 * kLine * ui::kSmall + 4;
        name = 3 * kLine * ui::TextSize(at, ui::kSmall) + 8;
        height = 4 + price + 4 + kPictureHeight + 12 + name + 4;
    }
    static constexpr float kLine = 1.2f, kPictureHeight = 128;
};

// Builds one target card and gives its parts to a Craft component, which fills them in when it is
// enabled. The card needs both panels, since a press leaves the list for the crafting panel.
void BuildTargetCard(GameObject& grid, int id, GameObject& list, GameObject& crafting) {
    // Measured from the same grid as the cell size in BuildTargetList, so card and cell have equal
    // heights.
    const TargetCardLayout layout(grid);
    GameObject& card = grid.AddChild("Target_" + std::to_string(id));
    card.rect().sizeDelta = {kDropCardSize.x, layout.height};
    auto& craft = card.AddComponent<Craft>();
    craft.itemsIdCrafting = id;
    craft.panelCrafting = crafting;
    auto& backdrop = card.AddComponent<Image>(ui::kRaised, ui::kCardRadius);
    backdrop.raycastTarget = true;
    backdrop.outlineColor = ui::kOutline;
    backdrop.outlineWidth = 2;
    // The rarity colour as a bar under the picture: the one loud colour on the card.
    GameObject& bar = card.AddChild("Rarity");
    bar.rect().SetAnchors({0, 0}, {1, 0});
    bar.rect().pivot = {0.5f, 0};
    // The anchors span the card's width, so -24 means 12 less on either side, in line with the
    // picture.
    bar.rect().sizeDelta = {-24, 8};
    // The bar starts 2 above the name area and is 8 high, which leaves 2 of the 12 below the
    // picture.
    bar.rect().anchoredPosition = {0, 4 + layout.name + 2};
    craft.colorSkins = bar.AddComponent<Image>(ui::kOutline, 4);
    craft.itemsCraftingImage =
        ui::Fill(card, "Picture", 12, 4 + layout.name + 12, 12, 4 + layout.price + 4)
            .AddComponent<Image>();
    // The price across the top, the name in the body below the picture, as on item cards.
    GameObject& tag = ui::Fill(card, "Price", 4, 0, 4, 4);
    tag.rect().SetAnchors({0, 1}, {1, 1});
    tag.rect().pivot = {0.5f, 1};
    tag.rect().sizeDelta = {-8, layout.price};
    tag.AddComponent<Image>(Color{0.07f, 0.08f, 0.11f, 0.78f}, ui::kCardRadius - 4);
    craft.itemsCraftingText =
        ui::Label(tag, "Text", "", ui::kSmall, TextAlign::Center, ui::kText, true);
    // Fixes the price at plain kSmall, the size its two lines were measured with; the name was
    // measured with TextSize instead.
    craft.itemsCraftingText->fontSize = ui::kSmall;
    GameObject& body = card.AddChild("Body");
    body.rect().SetAnchors({0, 0}, {1, 0});
    body.rect().pivot = {0.5f, 0};
    body.rect().sizeDelta = {-8, layout.name};
    body.rect().anchoredPosition = {0, 4};
    body.AddComponent<Image>(ui::kPanel, ui::kCardRadius - 4);
    craft.nameSkins = ui::Label(body, "Name", "", ui::kSmall);
    craft.nameSkins->gameObject().rect().Stretch(10, 4, 10, 4);
    auto& button = card.AddComponent<Button>();
    button.targetGraphic = backdrop;
    // The target is stored before the panels change places, so the crafting panel already holds
    // the chosen skin when it appears.
    button.AddListener([&craft, &list, &crafting] {
        craft.Gocrafting();
        list.SetActive(false);
        crafting.SetActive(true);
    });
}

void BuildTargetList(GameObject& panel, const std::vector<int>& targets, GameObject& crafting,
                     const std::function<void()>& back) {
    mgui::Header(panel, "Крафт", "Craft").AddListener(back);
    Text& hint = mgui::Caption(
        panel, "Hint", "Выберите скин, который хотите получить, и отдайте за него пять своих.",
        "Choose the skin you want, then spend five of yours for a chance at it.", ui::kSmall,
        TextAlign::Center, ui::kTextSecondary);
    mgui::PlaceFromTop(hint.gameObject(), mgui::kHeaderHeight, {1000, 90});
    GameObject& grid = mgui::CardGrid(panel, "Targets", 230, 1330);
    const float cardHeight = TargetCardLayout(grid).height;
    // The cards are taller than the inventory's, so the grid's cells are set to their measured
    // height.
    grid.GetComponent<GridLayout>()->cellSize = {kDropCardSize.x, cardHeight};
    for (int id : targets) BuildTargetCard(grid, id, panel, crafting);
    // Adding one less than the column count rounds up, so a partly filled last row counts. If
    // there were three columns, 7 targets would give (7 + 2) / 3 = 3 rows, and none would give 0.
    const auto rows =
        static_cast<float>((targets.size() + kInventoryGridColumns - 1) / kInventoryGridColumns);
    // Only the spacing is taken from the inventory grid, as its row height less its card height.
    const float gap = kInventoryGridRowHeight - kDropCardSize.y;
    // Each row brings one gap and one more is added, so three rows get four gaps.
    grid.rect().sizeDelta = {0, rows * (cardHeight + gap) + gap};
}

// The names form the path "Items/ItemsImage" and its children "Skins" and "NameSkins", which
// Craft::Gocrafting looks up. Renaming one here leaves that part of the panel unfilled.
void BuildTargetShown(GameObject& crafting) {
    GameObject& items = crafting.AddChild("Items");
    mgui::PlaceFromTop(items, mgui::kHeaderHeight, {1000, 300});
    GameObject& shown = items.AddChild("ItemsImage");
    shown.rect().Place({0, 0.5f}, {30, 0}, {400, 280}, {0, 0.5f});
    shown.AddComponent<Image>(ui::kRaised, ui::kPanelRadius);
    ui::Fill(shown, "Skins", 14, 14, 14, 14).AddComponent<Image>();
    Text& name = ui::Label(shown, "NameSkins", "", ui::kBody, TextAlign::Left, ui::kText, true);
    // Hung on the frame's right edge: the frame covers 30 to 430 of the 1000, so the name runs
    // from 470 to 990.
    name.gameObject().rect().Place({1, 1}, {40, 0}, {520, 140}, {0, 1});
}

void BuildCraftingPanel(GameObject& crafting, SystemsCraft& craft,
                        const MiniGamesServices& services, GameObject& screen) {
    // The list's header gets the caller's back action, but this one reopens the craft screen, so
    // going back from the crafting panel does not leave the craft.
    mgui::Header(crafting, "Крафт", "Craft").AddListener([&screen] { mgui::Reopen(screen); });
    BuildTargetShown(crafting);
    Text& percent =
        ui::Label(crafting, "Percent", "", ui::kBody, TextAlign::Left, ui::kAccent, true);
    // The name ends 150 below the header, as the 280 high frame is centred in 300 and the name is
    // 140 high; starting at 190 leaves 40 between them.
    mgui::PlaceFromTop(percent.gameObject(), mgui::kHeaderHeight + 190, {520, 120}, 210);
    craft.percent = percent;

    // Presses in this picker go to SystemsCraft, which keeps its own handling of marked cards.
    mgui::Picker(crafting, 460, 880, services.inventory, services.items, SystemsCraft::CardAction);
    Button& go = mgui::CaptionButton(crafting, "Craft", "Скрафтить", "Craft");
    go.gameObject().rect().Place({0.5f, 0}, {0, ui::kMargin + 20}, {600, 140}, {0.5f, 0});
    go.AddListener([&craft] {
        Drop::PlayClick(craft.scene());
        craft.Crafting();
    });
}

// Fills a panel the caller has already made. The parts of the display are handed over through
// craft.winDrop, and the button reopens the whole screen.
void BuildResult(GameObject& result, SystemsCraft& craft, GameObject& screen) {
    result.AddComponent<Image>(ui::kPanel, ui::kPanelRadius);
    mgui::PlaceFromTop(mgui::Caption(result, "Title", "Результат крафта", "Craft result",
                                     ui::kTitle, TextAlign::Center, ui::kText, true)
                           .gameObject(),
                       60, {900, 100});
    mgui::ResultDisplay(result, craft.winDrop, 220);
    Button& done = mgui::CaptionButton(result, "Done", "Дальше", "Continue");
    done.gameObject().rect().Place({0.5f, 0}, {0, 60}, {480, 120}, {0.5f, 0});
    done.AddListener([&screen] {
        Drop::PlayClick(screen.scene());
        mgui::Reopen(screen);
    });
}

}  // namespace

GameObject& BuildCraftScreen(GameObject& center, const MiniGamesServices& services,
                             const std::vector<int>& targets) {
    GameObject& screen = ui::Fill(center, "MiniGamesCraft");
    screen.SetActive(false);
    auto& craft = screen.AddComponent<SystemsCraft>();
    craft.profil = services.profil;
    // Both panels are made before either is filled, because the cards in the list keep references
    // to the crafting panel.
    GameObject& list = ui::Fill(screen, "ItemsCraft");
    GameObject& crafting = ui::Fill(screen, "PanelCrafting");
    BuildTargetList(list, targets, crafting, services.back);
    BuildCraftingPanel(crafting, craft, services, screen);
    GameObject& message = mgui::MessageWindow(screen, "PanelEror", {860, 460});
    // The number five is written out here and in the list's hint, so a change to craft::kSkins
    // must be carried into these texts by hand.
    mgui::Caption(message, "Text", "Для крафта выберите ровно пять скинов.",
                  "Choose exactly five skins to craft.", ui::kBody)
        .gameObject()
        .rect()
        .Stretch(60, 200, 60, 60);
    GameObject& result =
        ui::Fill(screen, "PanelCraftingResult", ui::kMargin, ui::kMargin, ui::kMargin, ui::kGap);
    BuildResult(result, craft, screen);
    // The list is left active while these two are switched off, so the first opening starts with
    // the choice of a target.
    crafting.SetActive(false);
    result.SetActive(false);
    return screen;
}

}  // namespace cr
