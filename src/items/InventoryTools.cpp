/*
 * Builds the controls around the main inventory grid and ties them to one InventoryView. A press
 * or a typed letter changes the view's query or selection, the view works out its list again and
 * calls onChanged, and Tools::Show then rewrites the captions, counts and visibility from the
 * view's state, so the handlers leave that display to it. The builders fill one shared Tools
 * record, and the listeners are attached once the bar, the selection strip and the confirmation
 * window exist. A sale takes two steps: the selection's button only opens the window, and the
 * window's own button sells.
 */
#include "items/InventoryTools.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "items/Drop.h"
#include "items/Inventory.h"
#include "items/InventoryView.h"
#include "items/Items.h"
#include "items/RarityMark.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "ui/Language.h"
#include "ui/NumberText.h"

namespace cr {
namespace {

struct Words {
    const char* ru;
    const char* en;
};
// Indexed by the numeric value of InventorySort, so the order here must follow that enum. The
// length of the table is also the length of the cycle in NextSort.
constexpr Words kSorts[] = {{"Порядок: новые", "Sort: newest"},
                            {"Порядок: цена", "Sort: price"},
                            {"Порядок: редкость", "Sort: rarity"},
                            {"Порядок: название", "Sort: name"}};
constexpr Words kAnyRarity{"Все редкости", "All rarities"};
constexpr Words kAnyWeapon{"Всё оружие", "All weapons"};
constexpr Words kSearch{"Поиск по названию", "Search by name"};
constexpr Words kSelect{"Выбрать", "Select"};
constexpr Words kDone{"Готово", "Done"};
constexpr Words kShown{"Показано: ", "Shown: "};
constexpr Words kOf{" из ", " of "};
constexpr Words kSelected{"Выбрано: ", "Selected: "};
// AskToSell fills this in two passes: FormatText takes the count for {0}, and the value then
// replaces {1}. A translation must keep both marks.
constexpr Words kSellPrompt{"Продать {0} за {1}?", "Sell {0} for {1}?"};

constexpr float kRow = 90, kSelectionHeight = 150;

const char* In(const Words& words, bool russian) {
    return russian ? words.ru : words.en;
}

void Place(GameObject& object, Vec2 anchor, Vec2 at, Vec2 size) {
    object.rect().Place(anchor, at, size, anchor);
}

// The weapons the player owns, by name; Null first, standing for any.
std::vector<ItemsParanetrs::ObjectGun> OwnedWeapons(const InventoryView& view,
                                                    const Items& catalogue) {
    // The name comes first in the pair, so sorting goes by name and then by weapon. Repeats of a
    // weapon under one name end up side by side, where std::unique can drop them: skins of M, A
    // and M give Null, A, M.
    std::vector<std::pair<std::string, ItemsParanetrs::ObjectGun>> named;
    for (const OwnedSkin& skin : view.owned()) {
        // The skin's idItems is used directly as an index, so owned skins must refer to entries
        // within this catalogue.
        const ItemsParanetrs& entry = catalogue.item[static_cast<std::size_t>(skin.idItems)];
        // Items without a weapon are left out, since Null is kept for the "any" choice at the
        // front.
        if (entry.objectGun == ItemsParanetrs::ObjectGun::Null) continue;
        named.emplace_back(std::string(WeaponName(entry.name)), entry.objectGun);
    }
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end(),
                            [](auto& a, auto& b) { return a.second == b.second; }),
                named.end());
    std::vector<ItemsParanetrs::ObjectGun> weapons{ItemsParanetrs::ObjectGun::Null};
    for (auto& [name, gun] : named) weapons.push_back(gun);
    return weapons;
}

// A weapon has no name of its own here, so it is taken from the first catalogue entry that has it.
// Null, or a weapon that no entry has, gives the "all weapons" caption.
std::string WeaponLabel(ItemsParanetrs::ObjectGun gun, const Items& catalogue, bool russian) {
    for (const ItemsParanetrs& entry : catalogue.item)
        if (gun != ItemsParanetrs::ObjectGun::Null && entry.objectGun == gun)
            return std::string(WeaponName(entry.name));
    return In(kAnyWeapon, russian);
}

// Everything the tools show, kept in step with the view.
struct Tools {
    InventoryView* view = nullptr;
    InputField* search = nullptr;
    Button* select = nullptr;
    Button* sort = nullptr;
    Button* rarity = nullptr;
    Button* weapon = nullptr;
    Text* shown = nullptr;
    // The top bar itself, hidden as a whole while nothing is owned.
    GameObject* tools = nullptr;
    GameObject* selection = nullptr;
    Text* selectedText = nullptr;
    Button* sell = nullptr;
    // The whole modal, not just its panel, so switching it off takes everything in it away.
    GameObject* confirm = nullptr;
    Text* confirmText = nullptr;

    bool russian() const { return IsRussian(view->services().prefs()); }
    // Null without a store, and callers must check the result.
    const Items* catalogue() const { return view->store ? view->store->catalogue() : nullptr; }

    // Runs on each change the view reports. The language is read anew each time, so captions
    // follow a switch at the next change. The top bar's visibility is touched only while the view
    // is active, so a change made while its section is hidden cannot bring the bar up over another
    // one.
    void Show() {
        const bool ru = russian();
        search->placeholder = In(kSearch, ru);
        select->Label()->SetText(In(view->selecting() ? kDone : kSelect, ru));
        sort->Label()->SetText(In(kSorts[static_cast<int>(view->query.sort)], ru));
        const RarityWords& rarityWords = RarityWordsOf(view->query.rarity);
        rarity->Label()->SetText(view->query.rarity == 0 ? In(kAnyRarity, ru)
                                                         : (ru ? rarityWords.ru : rarityWords.en));
        // Without a catalogue the weapon button keeps the caption it had.
        if (const Items* items = catalogue())
            weapon->Label()->SetText(WeaponLabel(view->query.weapon, *items, ru));
        // The total is added only when a filter hides something: 12 of 40 skins read "Shown: 12 of
        // 40", and all 40 read "Shown: 40". The value that follows covers the shown skins alone.
        std::string count = In(kShown, ru) + std::to_string(view->shown().size());
        if (view->shown().size() != view->owned().size())
            count += In(kOf, ru) + std::to_string(view->owned().size());
        shown->SetText(count + " · " + CentsText(view->shownValue()));
        // An empty inventory shows only its empty state, as before there were tools.
        if (view->gameObject().activeInHierarchy()) tools->SetActive(!view->owned().empty());
        selection->SetActive(view->selecting());
        selectedText->SetText(In(kSelected, ru) + std::to_string(view->selected().size()) + " · " +
                              CentsText(view->SelectedValue()));
        sell->interactable = !view->selected().empty();
    }

    // Steps to the next order and wraps round: with four captions, 3 becomes (3 + 1) % 4 = 0.
    void NextSort() {
        constexpr int kCount = static_cast<int>(std::size(kSorts));
        view->query.sort =
            static_cast<InventorySort>((static_cast<int>(view->query.sort) + 1) % kCount);
        view->Requery();
    }
    void NextRarity() {
        // Rarity runs from 0 to 5, where 0 stands for any, so 5 goes back to 0.
        view->query.rarity = (view->query.rarity + 1) % 6;
        view->Requery();
    }
    // The list is built again at each press because sales change what is owned. With Null, A, B
    // the presses go Null, A, B, Null. A chosen weapon that is no longer owned is not found and
    // also returns to Null; that test comes first, since stepping past end() is not allowed.
    void NextWeapon() {
        const Items* items = catalogue();
        if (!items) return;
        auto weapons = OwnedWeapons(*view, *items);
        auto at = std::find(weapons.begin(), weapons.end(), view->query.weapon);
        view->query.weapon =
            at == weapons.end() || at + 1 == weapons.end() ? weapons.front() : *(at + 1);
        view->Requery();
    }
    // Only prepares and opens the window. The count and value are those at this moment, and an
    // empty selection opens nothing.
    void AskToSell() {
        if (view->selected().empty()) return;
        const bool ru = russian();
        std::string prompt =
            FormatText(In(kSellPrompt, ru), SkinCountText(view->selected().size(), ru));
        const std::string value = CentsText(view->SelectedValue());
        // For three skins the text is now "Sell 3 skins for {1}?", and the three characters of the
        // mark give way to the value.
        const auto at = prompt.find("{1}");
        if (at != std::string::npos) prompt.replace(at, 3, value);
        confirmText->SetText(prompt);
        confirm->SetActive(true);
    }
    // The window closes first, whatever becomes of the sale.
    void SellSelected() {
        confirm->SetActive(false);
        if (!view->store) return;
        // A copy of the ids, in ascending order as the set keeps them. selected() refers to the
        // view's own set, which changes as the selection is cleared.
        std::vector<int> ids(view->selected().begin(), view->selected().end());
        // When the sale could not be saved, select mode and the marks stay, so the player can try
        // again. Otherwise leaving select mode drops the selection and refreshes the tools through
        // onChanged.
        if (view->store->SellMany(ids) != Inventory::Outcome::NotSaved) view->SetSelecting(false);
    }
};

// The caption starts empty; Tools::Show supplies it at the view's first change.
Button& ToolButton(GameObject& parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size,
                   ui::ButtonStyle style = ui::ButtonStyle::Secondary) {
    Button& button = ui::MakeButton(parent, name, "", style, ui::kSmall);
    Place(button.gameObject(), anchor, at, size);
    return button;
}

// The tools sit above the scroll view, which gives up their room, so no row is drawn under them.
GameObject& BuildTopBar(GameObject& section, Tools& tools) {
    section.rect().Stretch(0, 0, 0, kInventoryToolsHeight);
    // Added to the section's parent, so the bar does not move with the scrolled content, but it is
    // not hidden with the section either.
    GameObject& bar = section.parent()->AddChild("InventoryTools");
    bar.rect().SetAnchors({0, 1}, {1, 1});
    bar.rect().pivot = {0.5f, 1};
    bar.rect().sizeDelta = {0, kInventoryToolsHeight};
    bar.SetActive(false);

    GameObject& field = bar.AddChild("Search");
    Place(field, {0, 1}, {30, -20}, {720, 100});
    auto& background = field.AddComponent<Image>(ui::kRaised, ui::kCardRadius);
    background.outlineColor = ui::kOutline;
    background.outlineWidth = 3;
    background.raycastTarget = true;
    auto& search = field.AddComponent<InputField>();
    search.fontSize = ui::kBody;
    search.characterLimit = 40;
    tools.search = &search;

    tools.select = &ToolButton(bar, "Select", {1, 1}, {-30, -20}, {264, 100});
    // Three equal columns with margins of 30 and gaps of 18. On a canvas 1080 wide, for instance,
    // each is (1080 - 60 - 36) / 3 = 328, starting at 30, 376 and 722 and ending at 1050.
    const float width = (Scene::kCanvasSize.x - 60 - 2 * 18) / 3;
    tools.sort = &ToolButton(bar, "Sort", {0, 1}, {30, -136}, {width, kRow});
    tools.rarity = &ToolButton(bar, "RarityFilter", {0, 1}, {30 + width + 18, -136}, {width, kRow});
    tools.weapon =
        &ToolButton(bar, "WeaponFilter", {0, 1}, {30 + 2 * (width + 18), -136}, {width, kRow});
    tools.shown = &ui::Label(bar, "Shown", "", ui::kSmall, TextAlign::Left, ui::kTextSecondary);
    Place(tools.shown->gameObject(), {0, 1}, {34, -238}, {1012, 44});
    tools.tools = &bar;
    return bar;
}

// A child of the section, unlike the top bar, so it comes and goes with it. Tools::Show turns it
// on only in select mode.
void BuildSelectionBar(GameObject& section, Tools& tools) {
    GameObject& bar = section.AddChild("Selection");
    bar.rect().SetAnchors({0, 0}, {1, 0});
    bar.rect().pivot = {0.5f, 0};
    bar.rect().sizeDelta = {0, kSelectionHeight};
    bar.AddComponent<Image>(ui::kBackgroundBottom).raycastTarget = true;
    tools.selectedText =
        &ui::Label(bar, "Selected", "", ui::kSmall, TextAlign::Left, ui::kText, true);
    Place(tools.selectedText->gameObject(), {0, 0.5f}, {34, 0}, {470, 60});
    Button& all = TwoLanguageButton(bar, "SelectAll", "Все", "All", ui::ButtonStyle::Secondary);
    Place(all.gameObject(), {1, 0.5f}, {-330, 0}, {220, 100});
    all.AddListener([&tools] {
        Drop::PlayClick(tools.view->scene());
        tools.view->ToggleSelectAll();
    });
    // Its action is attached in BuildInventoryTools; here it is only made and placed.
    tools.sell =
        &TwoLanguageButton(bar, "SellSelected", "Продать", "Sell", ui::ButtonStyle::Primary);
    Place(tools.sell->gameObject(), {1, 0.5f}, {-30, 0}, {280, 100});
    tools.selection = &bar;
}

void BuildConfirmWindow(GameObject& modals, Tools& tools) {
    GameObject& panel = ui::Modal(modals, "BulkSellWindow", {840, 560});
    // ui::Modal gives back the inner panel. Its parent is the object to show and hide.
    GameObject& window = *panel.parent();
    GameObject& title = TwoLanguageLabel(panel, "Title", "Продажа скинов", "Sell skins",
                                         ui::kSectionName, ui::kText, true)
                            .gameObject();
    Place(title, {0.5f, 1}, {0, -50}, {760, 80});
    tools.confirmText = &ui::Label(panel, "Text", "", ui::kBody);
    Place(tools.confirmText->gameObject(), {0.5f, 1}, {0, -160}, {760, 160});
    Button& sell = TwoLanguageButton(panel, "Sell", "Продать", "Sell", ui::ButtonStyle::Primary);
    // The two buttons are centred 170 either side of the middle and are 320 wide, which leaves 20
    // between them.
    Place(sell.gameObject(), {0.5f, 0}, {-170, 50}, {320, 120});
    sell.AddListener([&tools] {
        Drop::PlayClick(tools.view->scene());
        tools.SellSelected();
    });
    Button& cancel =
        TwoLanguageButton(panel, "Cancel", "Отмена", "Cancel", ui::ButtonStyle::Secondary);
    Place(cancel.gameObject(), {0.5f, 0}, {170, 50}, {320, 120});
    cancel.AddListener([&window] {
        Drop::PlayClick(window.scene());
        window.SetActive(false);
    });
    window.SetActive(false);
    tools.confirm = &window;
}

}  // namespace

Text& TwoLanguageLabel(GameObject& parent, const char* name, const char* ru, const char* en,
                       float size, Color color, bool bold) {
    Text& text = ui::Label(parent, name, en, size, TextAlign::Center, color, bold);
    text.gameObject().AddComponent<Language>(ru, en);
    return text;
}

Button& TwoLanguageButton(GameObject& parent, const char* name, const char* ru, const char* en,
                          ui::ButtonStyle style) {
    Button& button = ui::MakeButton(parent, name, en, style);
    // The Language component goes on the label's object, where the text is, and not on the
    // button's.
    button.Label()->gameObject().AddComponent<Language>(ru, en);
    return button;
}

// Russian picks the form by the last digits: 1 and 21 take "скин", 3 and 24 "скина", 0, 5, 11 and
// 112 "скинов".
std::string SkinCountText(std::size_t count, bool russian) {
    const std::string n = std::to_string(count);
    if (!russian) return n + (count == 1 ? " skin" : " skins");
    const std::size_t tens = count % 100, ones = count % 10;
    // Tested before the last digit, or 11 would pass for 1 and 12 for 2.
    if (tens >= 11 && tens <= 14) return n + " скинов";
    if (ones == 1) return n + " скин";
    if (ones >= 2 && ones <= 4) return n + " скина";
    return n + " скинов";
}

// Nothing is shown yet when this returns: captions stay empty and the top bar hidden until the
// view first calls onChanged.
GameObject& BuildInventoryTools(GameObject& section, GameObject& modals, InventoryView& view) {
    // Lives as long as the scene: the controls' actions refer to it.
    auto tools = std::make_shared<Tools>();
    tools->view = &view;
    GameObject& bar = BuildTopBar(section, *tools);
    BuildSelectionBar(section, *tools);
    BuildConfirmWindow(modals, *tools);
    Tools& t = *tools;
    // Each edit of the text filters at once and takes the list back to its top.
    t.search->AddValueChangedListener([&t](const std::string& text) {
        t.view->query.search = text;
        t.view->Requery();
    });
    t.select->AddListener([&t] {
        Drop::PlayClick(t.view->scene());
        t.view->SetSelecting(!t.view->selecting());
    });
    t.sort->AddListener([&t] { t.NextSort(); });
    t.rarity->AddListener([&t] { t.NextRarity(); });
    t.weapon->AddListener([&t] { t.NextWeapon(); });
    t.sell->AddListener([&t] {
        Drop::PlayClick(t.view->scene());
        t.AskToSell();
    });
    // This closure holds the only lasting ownership of the Tools record, while the listeners above
    // keep bare references to it. Assigning another onChanged while the controls exist would free
    // the record under them.
    view.onChanged = [tools] { tools->Show(); };
    return bar;
}

}  // namespace cr
