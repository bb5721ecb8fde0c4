/*
 * Shows a long list of skins through a small set of reused cards. Data runs one way: Refresh loads
 * owned_, Requery derives shown_ from it, Rebuild fits the content's height and the number of
 * cards, and BindRowsInView gives each card its entry. Update repeats only the last step as the
 * content scrolls. The selection is held apart from the cards as saved ids, so whatever alters it
 * must also repaint the marks, and changes end in Changed, which tells the tools.
 */
#include "items/InventoryView.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "items/Drop.h"
#include "items/DropCard.h"
#include "items/Inventory.h"
#include "items/InventoryGrid.h"
#include "items/Items.h"
#include "platform/GameObject.h"
#include "platform/LayoutGroup.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/ScrollRect.h"

namespace cr {
namespace {

// The space between two rows, used above the first row as well.
constexpr float kGap = kInventoryGridRowHeight - kDropCardSize.y;
constexpr float kFirstRowHeight = 240;  // what an empty grid keeps: room for one row
// Rows with cards beyond those in view, above and below: a glide may move the content before
// this view's frame runs, and the renderer decodes the pictures of the cards next to the view
// ahead of time.
constexpr std::size_t kSpareRows = 3;
constexpr auto kColumns = static_cast<std::size_t>(kInventoryGridColumns);

}  // namespace

float InventoryView::ContentHeight(std::size_t count) const {
    // Whole division, so 2 cards give 240, 3 give 470 and 7 give 240 + 2 * 230 = 700. A full last
    // row already has room for another beneath it.
    return kFirstRowHeight + static_cast<float>(count / kColumns) * kInventoryGridRowHeight;
}

void InventoryView::Refresh() {
    if (!store) return;
    owned_ = LoadOwnedSkins(*store);
    Requery();
}

// Without a catalogue nothing is shown and the value is 0. Skins the new query hides also leave
// the selection, so a sale never includes cards the player has filtered out.
void InventoryView::Requery() {
    const Items* catalogue = store ? store->catalogue() : nullptr;
    if (!catalogue)
        shown_.clear();
    else
        shown_ = fileOrder ? owned_ : ApplyQuery(owned_, *catalogue, query);
    shownValue_ = catalogue ? TotalValue(shown_, *catalogue) : 0;
    // A selection keeps only what is still shown.
    std::set<int> still;
    for (const OwnedSkin& skin : shown_)
        if (selected_.count(skin.idSaveItems)) still.insert(skin.idSaveItems);
    selected_ = std::move(still);
    // A new list is read from its top.
    gameObject().rect().anchoredPosition.y = 0;
    // Stops a glide still under way, which would carry the new list away from its top.
    if (scroll) scroll->velocity = {};
    Rebuild();
}

// Erasing keeps the order of what remains, so neither the query nor the scroll position has to be
// set again, as Requery would do.
void InventoryView::RemoveSold(const std::vector<int>& savedIds) {
    const std::unordered_set<int> gone(savedIds.begin(), savedIds.end());
    auto sold = [&](const OwnedSkin& skin) { return gone.count(skin.idSaveItems) > 0; };
    std::erase_if(owned_, sold);
    std::erase_if(shown_, sold);
    for (int id : savedIds) selected_.erase(id);
    const Items* catalogue = store ? store->catalogue() : nullptr;
    shownValue_ = catalogue ? TotalValue(shown_, *catalogue) : 0;
    Rebuild();
}

// The order matters: the height comes first so the scroll can be held within it, and cards are
// bound last, from the settled position.
void InventoryView::Rebuild() {
    gameObject().rect().sizeDelta = {0, ContentHeight(shown_.size())};
    // The scroll position stays where it was, within the new height.
    if (scroll) scroll->ScrollBy({});
    const std::size_t wanted = std::min(shown_.size(), PoolSize());
    // Only surplus cards go here; missing ones are made in BindRowsInView.
    while (slots_.size() > wanted) {
        if (slots_.back().object) scene().Destroy(*slots_.back().object);
        slots_.pop_back();
    }
    // Forced, because the same range of entries may now hold other skins.
    BindRowsInView(true);
    if (emptyState) emptyState->SetActive(owned_.empty());
    Changed();
}

std::size_t InventoryView::PoolSize() const {
    const float viewport = scroll ? scroll->rect().Size().y : Scene::kCanvasSize.y;
    const auto rows = static_cast<std::size_t>(std::ceil(viewport / kInventoryGridRowHeight));
    // One more row than fits, as a scrolled view can cut a row at both ends. A viewport of 1000
    // gives ceil(1000 / 230) = 5 rows, so (5 + 1 + 6) * 3 = 36 cards.
    return (rows + 1 + 2 * kSpareRows) * kColumns;
}

void InventoryView::Update() {
    BindRowsInView(false);
}

// Finds the entries from first up to, not including, end that need cards. With offset and viewport
// both 1000 and a gap of, say, 20, the rows in view are 4 to 8; three spare rows each side make it
// entries 3 to 35. `force` rebinds even when the range is the same, for changed skins or marks.
void InventoryView::BindRowsInView(bool force) {
    const float offset = gameObject().rect().anchoredPosition.y;
    const float viewport = scroll ? scroll->rect().Size().y : Scene::kCanvasSize.y;
    // Pulling the content past its top makes the offset negative, and a negative float must not be
    // cast to an unsigned type.
    const float top = std::max(0.f, offset - kGap);
    const auto firstRow = static_cast<std::size_t>(top / kInventoryGridRowHeight);
    const auto lastRow =
        static_cast<std::size_t>(std::max(0.f, offset + viewport) / kInventoryGridRowHeight);
    // Compared before subtracting, since an unsigned row number would wrap below zero.
    const std::size_t first = (firstRow > kSpareRows ? firstRow - kSpareRows : 0) * kColumns;
    const std::size_t end =
        std::min({shown_.size(), (lastRow + 1 + kSpareRows) * kColumns, first + PoolSize()});
    if (!force && first == first_ && end == end_) return;
    first_ = first;
    end_ = end;
    if (!store || !card) return;
    // Cards cleared with the screen (ChildDestroy) are made again.
    std::erase_if(slots_, [](const Slot& slot) { return !slot.object; });
    // New slots start at index -1, which matches no entry, so the loop below binds them if they
    // are needed.
    while (slots_.size() < std::min(shown_.size(), PoolSize()))
        slots_.push_back({scene().Instantiate(card, gameObject()), -1});
    // The pool holds the rows from `first` on in its order, and the layout starts that many
    // rows down: cards stay where a card per skin would be, in list order for the renderer.
    if (auto* layout = GetComponent<GridLayout>()) {
        layout->paddingTop = kGap + static_cast<float>(first / kColumns) * kInventoryGridRowHeight;
        layout->MarkChanged();
    }
    // Slot k stands for entry first + k. When first moves by a row, each slot still in range gets
    // another skin; when only end moves, the others are left alone.
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        Slot& slot = slots_[k];
        if (first + k >= end) {
            // Forgetting the entry makes the slot bind afresh when it is needed again.
            slot.index = -1;
            slot.object->SetActive(false);
        } else if (force || slot.index != static_cast<long>(first + k)) {
            Bind(slot, first + k);
        }
    }
}

void InventoryView::Bind(Slot& slot, std::size_t index) {
    GameObject& object = *slot.object;
    const OwnedSkin& skin = shown_[index];
    slot.index = static_cast<long>(index);
    object.SetName(card.name + "_" + std::to_string(skin.idSaveItems));
    // The card may have shown another skin before, so its colours are put back first. The mark
    // below is likewise set both ways, not just switched on.
    ResetDropCardColours(object);
    if (const Items* catalogue = store->catalogue())
        ShowOwnedSkin(object, *catalogue, skin.idItems, skin.idSaveItems);
    if (GameObject* mark = object.FindChild("True"))
        mark->SetActive(selected_.count(skin.idSaveItems) > 0);
    object.SetActive(true);
}

void InventoryView::Tap(Drop& tapped) {
    if (!selecting_) {
        tapped.Sell();
        return;
    }
    Drop::PlayClick(scene());
    SetSelected(tapped.idSaveItems, !IsSelected(tapped.idSaveItems));
}

InventoryView* InventoryView::Holding(GameObject& card) {
    // Cards are made as direct children of the view's object, so one step up is enough.
    GameObject* grid = card.parent();
    return grid ? grid->GetComponent<InventoryView>() : nullptr;
}

void InventoryView::SelectCard(GameObject& card, bool on) {
    auto* drop = card.GetComponent<Drop>();
    if (InventoryView* view = Holding(card); view && drop) {
        view->SetSelected(drop->idSaveItems, on);
    } else if (GameObject* mark = card.FindChild("True")) {
        mark->SetActive(on);
    }
}

void InventoryView::SetSelected(int savedId, bool on) {
    if (on)
        selected_.insert(savedId);
    else
        selected_.erase(savedId);
    for (const Slot& slot : slots_) {
        // Idle slots are passed over, as their hidden cards still carry the id of an earlier skin.
        auto* drop = slot.object && slot.index >= 0 ? slot.object->GetComponent<Drop>() : nullptr;
        if (!drop || drop->idSaveItems != savedId) continue;
        if (GameObject* mark = slot.object->FindChild("True")) mark->SetActive(on);
    }
    Changed();
}

// Unlike SetSelecting(false), this stays in select mode, and it reports nothing when there was no
// selection.
void InventoryView::ClearSelection() {
    if (selected_.empty()) return;
    selected_.clear();
    BindRowsInView(true);
    Changed();
}

void InventoryView::SetSelecting(bool on) {
    selecting_ = on;
    // Cards are repainted only if there were marks to remove; turning the mode on keeps a
    // selection already made.
    if (!on && !selected_.empty()) {
        selected_.clear();
        BindRowsInView(true);
    }
    Changed();
}

void InventoryView::ToggleSelectAll() {
    // Comparing sizes is enough because Requery and RemoveSold drop ids that are no longer shown.
    // With 5 of 7 selected all 7 become selected; with 7 of 7, none.
    const bool all = !shown_.empty() && selected_.size() == shown_.size();
    selected_.clear();
    if (!all)
        for (const OwnedSkin& skin : shown_) selected_.insert(skin.idSaveItems);
    BindRowsInView(true);
    Changed();
}

// Walks the shown skins because the selection holds saved ids alone, and the price needs the
// catalogue number kept with each skin.
double InventoryView::SelectedValue() const {
    const Items* catalogue = store ? store->catalogue() : nullptr;
    if (!catalogue) return 0;
    double total = 0;
    for (const OwnedSkin& skin : shown_)
        if (selected_.count(skin.idSaveItems))
            total += static_cast<double>(
                catalogue->item[static_cast<std::size_t>(skin.idItems)].itemsPricent);
    return total;
}

void InventoryView::Changed() {
    if (onChanged) onChanged();
}

}  // namespace cr
