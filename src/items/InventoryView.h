#pragma once

#include <functional>
#include <set>
#include <vector>

#include "items/InventoryQuery.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Template.h"

namespace cr {

class Drop;
class GameObject;
class Inventory;
class ScrollRect;

// A grid of owned skins on its scroll content: three cards to a row, rows 230 apart, in the
// order and with the filters of `query` (the main inventory view) or in file order (the
// mini-games' pickers). Only the rows in view (and a few either side) have cards; a small pool
// of them, laid out by the content's GridLayout from the first row it holds, is refilled as the
// content scrolls, so ten thousand skins cost no more to draw, walk or keep than a screenful.
// Cards are named "Drop_<saved id>". The selection is kept here by saved id and shown by each
// card's mark "True", so a card that scrolls away and back keeps its mark.
class InventoryView : public Component {
public:
    // Set in the scene.
    Ref<Inventory> store;
    Ref<ScrollRect> scroll;
    Template card;                    // a picker card (BuildDropCard with its selection mark)
    std::function<void()> onChanged;  // what is shown or selected changed
    Ref<GameObject> emptyState;       // shown while the file holds no skins
    bool fileOrder = false;           // every skin in file order; the query is not applied

    InventoryQuery query;

    // The view whose card `card` is, if any.
    static InventoryView* Holding(GameObject& card);
    // Marks (or unmarks) the skin shown on `card`: in its view when it has one, which keeps the
    // mark through scrolling, else on the card's "True" alone.
    static void SelectCard(GameObject& card, bool on);

    // Reads the file again and shows it through the query.
    void Refresh();
    // Shows what was last read through the (changed) query, from the top; the file is not read.
    void Requery();
    // Takes sold skins out of the view without reading the file again.
    void RemoveSold(const std::vector<int>& savedIds);
    // A card was tapped: the selling window opens, or in select mode the card's mark flips.
    void Tap(Drop& card);

    bool selecting() const { return selecting_; }
    void SetSelecting(bool on);
    // Every skin shown, selected; again, none.
    void ToggleSelectAll();
    const std::set<int>& selected() const { return selected_; }
    bool IsSelected(int savedId) const { return selected_.count(savedId) > 0; }
    // Marks or unmarks one skin, on its card too if it has one now.
    void SetSelected(int savedId, bool on);
    void ClearSelection();
    double SelectedValue() const;

    const std::vector<OwnedSkin>& owned() const { return owned_; }
    const std::vector<OwnedSkin>& shown() const { return shown_; }
    double shownValue() const { return shownValue_; }
    // The content's height for `count` cards: the first row, and a row for every three.
    float ContentHeight(std::size_t count) const;

protected:
    void Update() override;

private:
    struct Slot {
        Ref<GameObject> object;
        long index = -1;  // the entry of `shown_` it holds, -1: none
    };
    void Rebuild();
    void BindRowsInView(bool force);
    void Bind(Slot& slot, std::size_t index);
    std::size_t PoolSize() const;
    void Changed();

    std::vector<OwnedSkin> owned_;  // file order
    std::vector<OwnedSkin> shown_;
    double shownValue_ = 0;
    std::set<int> selected_;
    bool selecting_ = false;
    std::vector<Slot> slots_;
    std::size_t first_ = 0, end_ = 0;  // the entries that have cards now
};

}  // namespace cr
