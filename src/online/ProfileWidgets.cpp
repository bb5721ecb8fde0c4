/*
 * Builds the pieces of the profile screens and hands over the parts whose content changes later:
 * Header and StatisticRows store them in the given ProfilUI, the other functions return them.
 * Positions run downwards, with `top` measured from the parent's upper edge and negated for Place,
 * so callers stack pieces by raising it. BadgeGrid makes only the container; its cells come from
 * the PinCell and StripeCell templates, which share one builder and the grid's cell size.
 */
#include "online/ProfileWidgets.h"

#include "online/OnlineWidgets.h"
#include "online/UpdatePin.h"
#include "online/UpdateStripe.h"
#include "platform/LayoutGroup.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"

namespace cr::profile_ui {
namespace {

using namespace online_ui;

// Used by both the cell template and the grid, so a cell's own size and its slot in the layout
// stay equal.
constexpr float kCell = 140, kCellGap = 16;
constexpr int kColumns = 5;

// A padlock drawn over a dimmed badge: the shackle is a ring half hidden by the body.
GameObject& Lock(GameObject& cell) {
    GameObject& lock = ui::Fill(cell, "Lock");
    lock.AddComponent<Image>(Color{0.07f, 0.08f, 0.11f, 0.62f}, ui::kCardRadius);
    GameObject& shackle = lock.AddChild("Shackle");
    shackle.rect().Place({0.5f, 0.5f}, {0, 14}, {44, 52});
    ui::Outline(shackle, 20, ui::kTextSecondary, 8);
    // Added after the shackle so that it covers it: the ring spans -12 to 40 around the centre and
    // the body -37 to 9, which hides the ring's lowest 21 units.
    GameObject& body = lock.AddChild("Body");
    body.rect().Place({0.5f, 0.5f}, {0, -14}, {64, 46});
    body.AddComponent<Image>(ui::kTextSecondary, 8);
    return lock;
}

// Cell is the component that handles the tap, and it must have an imageLock member that can take
// the padlock object. The builder runs on a given cell object and leaves its badge unset.
template <class Cell>
Template BadgeCellTemplate(std::string name, void (Cell::*tap)()) {
    return {name, [tap](GameObject& cell) {
                cell.rect().sizeDelta = {kCell, kCell};
                auto& picture = cell.AddComponent<Image>();
                picture.raycastTarget = true;
                auto& button = cell.AddComponent<Button>();
                auto& component = cell.AddComponent<Cell>();
                // The listener holds a reference to a component on the button's own object, so
                // that component must stay there as long as the button can be tapped.
                button.AddListener([&component, tap] { (component.*tap)(); });
                component.imageLock = Lock(cell);
            }};
}

Text& StatisticRow(GameObject& parent, const char* name, const char* ru, const char* en,
                   float top) {
    GameObject& row = parent.AddChild(name);
    row.rect().Place({0.5f, 1}, {0, -top}, {840, 96}, {0.5f, 1});
    row.AddComponent<Image>(ui::kRaised, ui::kCardRadius);
    Text& label = Caption(row, "Name", ru, en, 18, 60, ui::kBody, ui::kTextSecondary);
    label.align = TextAlign::Left;
    label.gameObject().rect().sizeDelta.x = 780;
    // Name and value share one strip 780 wide and are told apart by their alignment to opposite
    // ends.
    Text& value = Value(row, "Value", 18, 60, ui::kBody, ui::kText, true);
    value.align = TextAlign::Right;
    value.gameObject().rect().sizeDelta.x = 780;
    return value;
}

}  // namespace

void Header(GameObject& parent, ProfilUI& ui, float top) {
    ui.pin = BadgePicture(parent, "Pin", top, 170, -350);
    ui.stripe = BadgePicture(parent, "Stripe", top, 170, 350);
    Text& nickname = Value(parent, "Nickname", top + 10, 90, ui::kTitle, ui::kText, true);
    // The two badges are 170 wide and centred 350 off the middle, so their inner edges lie at 265;
    // a centred text of 500 leaves 15 on each side.
    nickname.gameObject().rect().sizeDelta.x = 500;
    ui.nickname = nickname;
    ui.lvlText = Value(parent, "Level", top + 110, 60, ui::kBody, ui::kAccent, true);

    ui.sliderLvl = ExperienceBar(parent, top + 190, {500, 36});
    ui.xpText = Value(parent, "Xp", top + 236, 50, ui::kSmall, ui::kTextSecondary);
}

void StatisticRows(GameObject& parent, ProfilUI& ui, float top) {
    // Rows are 96 high, which leaves a gap of 12; the sixth starts at top + 540. The CreatedCraft
    // counter has no row.
    constexpr float kRow = 108;
    ui.openCases = StatisticRow(parent, "OpenCases", "Открыто кейсов", "Cases opened", top);
    ui.bettingRoulette =
        StatisticRow(parent, "BettingRoulette", "Ставок на рулетку", "Roulette bets", top + kRow);
    ui.createdContracts = StatisticRow(parent, "CreatedContracts", "Контрактов создано",
                                       "Contracts made", top + 2 * kRow);
    ui.createdCase =
        StatisticRow(parent, "CreatedCase", "Кейсов создано", "Cases created", top + 3 * kRow);
    ui.timeInGame =
        StatisticRow(parent, "TimeInGame", "Время в игре", "Time in game", top + 4 * kRow);
    ui.achievementsReceived = StatisticRow(parent, "AchievementsReceived", "Достижений получено",
                                           "Achievements", top + 5 * kRow);
}

Ref<Slider> ExperienceBar(GameObject& parent, float top, Vec2 size, float x) {
    GameObject& bar = parent.AddChild("Experience");
    bar.rect().Place({0.5f, 1}, {x, -top}, size, {0.5f, 1});
    auto& slider = bar.AddComponent<Slider>();
    // Matches the range of ProfilMach::UserXp: 2350 experience is level 3 with 350 on the bar.
    slider.maxValue = 1000;  // the experience within a level
    slider.wholeNumbers = true;
    slider.interactable = false;
    slider.showHandle = false;
    return slider;
}

Ref<Image> BadgePicture(GameObject& parent, std::string name, float top, float size, float x) {
    GameObject& picture = parent.AddChild(std::move(name));
    picture.rect().Place({0.5f, 1}, {x, -top}, {size, size}, {0.5f, 1});
    return picture.AddComponent<Image>();
}

GameObject& BadgeGrid(GameObject& parent, std::string name, float top, std::size_t cells) {
    GameObject& grid = parent.AddChild(std::move(name));
    constexpr float width = kColumns * kCell + (kColumns - 1) * kCellGap;
    // Rounds up to whole rows: 12 cells give 16 / 5 = 3 rows and a height of 3 * 156 = 468, while
    // no cells give a height of 0.
    const auto rows = static_cast<float>((cells + kColumns - 1) / kColumns);
    grid.rect().Place({0.5f, 1}, {0, -top}, {width, rows * (kCell + kCellGap)}, {0.5f, 1});
    auto& layout = grid.AddComponent<GridLayout>();
    layout.cellSize = {kCell, kCell};
    layout.columns = kColumns;
    layout.spacing = {kCellGap, kCellGap};
    return grid;
}

Template PinCell() {
    return BadgeCellTemplate<UpdatePin>("PinCell", &UpdatePin::PinUpdate);
}

Template StripeCell() {
    return BadgeCellTemplate<UpdateStripe>("StripeCell", &UpdateStripe::StripeUpdate);
}

}  // namespace cr::profile_ui
