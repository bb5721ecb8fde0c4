/*
 * Moves a keyboard focus over the buttons that can currently be pressed, and presses or closes on
 * request. TopModal decides the scope: with a modal open only its buttons count, otherwise those
 * of the whole scene. Next and Press gather that list afresh on each call, so they follow changes
 * in the scene.
 */
#include "platform/KeyboardFocus.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/widgets/Button.h"

namespace cr {
namespace {

void Collect(GameObject& object, std::vector<Button*>& out) {
    // An inactive object cuts off its whole subtree. The resulting depth-first order is the order
    // in which Next steps.
    if (!object.activeInHierarchy()) return;
    if (auto* button = object.GetComponent<Button>(); button && button->interactable)
        out.push_back(button);
    for (GameObject& child : object.children()) Collect(child, out);
}

Button* FindClose(GameObject& object) {
    if (!object.activeInHierarchy()) return nullptr;
    const auto& names = KeyboardFocus::CloseNames();
    // The first match in tree order wins, whatever its place in the list of names.
    if (auto* button = object.GetComponent<Button>();
        button && button->interactable &&
        std::find(names.begin(), names.end(), object.name()) != names.end())
        return button;
    for (GameObject& child : object.children())
        if (Button* found = FindClose(child)) return found;
    return nullptr;
}

// The last open child of `parent`, drawn above the others; with `dimmersOnly`, only one that
// is itself a modal (a dimmer holding a "Panel").
GameObject* LastOpen(GameObject& parent, bool dimmersOnly) {
    GameObject* open = nullptr;
    for (GameObject& child : parent.children())
        if (child.activeSelf() && (!dimmersOnly || child.FindChild("Panel"))) open = &child;
    return open;
}

}  // namespace

const std::vector<std::string>& KeyboardFocus::CloseNames() {
    static const std::vector<std::string> names = {"Close", "CloseButton", "Back", "Ok", "OkButton",
                                                   "Later", "LaterButton", "Done"};
    return names;
}

GameObject* KeyboardFocus::TopModal() const {
    GameObject* modals = scene_.Find(modalsPath_);
    if (!modals || !modals->activeInHierarchy()) return nullptr;
    // At this level any open child counts as a modal; deeper down it must hold a "Panel", so
    // ordinary dialog content is not mistaken for one.
    GameObject* top = LastOpen(*modals, false);
    // A modal opened inside another (the prize over the case panel) is above it.
    while (top)
        if (GameObject* inner = LastOpen(*top, true))
            top = inner;
        else
            break;
    return top;
}

std::vector<Button*> KeyboardFocus::Pressable() const {
    std::vector<Button*> buttons;
    if (GameObject* modal = TopModal())
        Collect(*modal, buttons);
    else
        Collect(scene_.root(), buttons);
    return buttons;
}

Button* KeyboardFocus::focused() const {
    return focused_.get();
}

void KeyboardFocus::Focus(Button* button) {
    // The old flag is cleared first, so focusing the button that already has the focus leaves it
    // set.
    if (focused_) focused_->focused = false;
    focused_ = button;
    if (button) button->focused = true;
}

void KeyboardFocus::Next(bool backwards) {
    std::vector<Button*> buttons = Pressable();
    if (buttons.empty()) return Focus(nullptr);
    auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
    // When the focus is not in the list, these start values make a forward step land on the first
    // button and a backward step on the last.
    std::ptrdiff_t index = at == buttons.end() ? (backwards ? 0 : -1) : at - buttons.begin();
    const auto count = static_cast<std::ptrdiff_t>(buttons.size());
    // Going back adds count - 1 instead of subtracting 1, because % would keep a negative sign.
    // With 4 buttons, back from 0 gives 3 % 4 = 3, and forward from 3 gives 4 % 4 = 0.
    index = (index + (backwards ? count - 1 : 1)) % count;
    Focus(buttons[static_cast<std::size_t>(index)]);
}

bool KeyboardFocus::Press() {
    Button* button = focused_.get();
    if (!button) return false;
    // The focus may sit on a control that has since been hidden or is under a newer modal.
    std::vector<Button*> buttons = Pressable();
    // The list is searched for the pointer, so a button left behind is dropped from focus without
    // being clicked.
    if (std::find(buttons.begin(), buttons.end(), button) == buttons.end()) {
        Focus(nullptr);
        return false;
    }
    return button->Click();
}

bool KeyboardFocus::Escape() {
    GameObject* modal = TopModal();
    // Without a modal nothing is closed, even if the main screen has a button with one of the
    // close names.
    Button* close = modal ? FindClose(*modal) : nullptr;
    if (!close) return false;
    // Done before the click, so a focus set by the click's handler is not wiped afterwards.
    Focus(nullptr);
    return close->Click();
}

}  // namespace cr
