#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace cr {

class Image;
class Text;

// A control that runs its click actions when pressed and released over its rectangle, while it
// is active and interactable. Its look is a tint of its target image.
class Button : public Component {
public:
    using Action = std::function<void()>;

    void AddListener(Action action) { onClick_.push_back(std::move(action)); }
    void RemoveAllListeners() { onClick_.clear(); }
    // A press as a player makes it: refused (false) when hidden or not interactable.
    bool Click();

    // The label: the first text label in the button's subtree, if any.
    Text* Label() const;

    // The image that shows the button's state; empty means the image on the same object.
    Ref<Image> targetGraphic;
    Image* TargetImage() const;

    bool interactable = true;
    bool pressed = false;  // held down right now (set by the back end)
    bool focused = false;  // the keyboard's focus is on it (drawn with a ring)
    Color normalTint{1, 1, 1, 1};
    Color pressedTint{0.82f, 0.82f, 0.82f, 1};
    Color disabledTint{0.55f, 0.55f, 0.6f, 0.7f};
    Color CurrentTint() const;

private:
    std::vector<Action> onClick_;
};

}  // namespace cr
