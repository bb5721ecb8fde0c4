/*
 * Turns presses, moves, the wheel and typed text into actions on the scene's widgets. Down finds
 * what lies under the pointer and remembers its control and scroll area; Move then slides, scrolls
 * or updates the button's pressed look, and Up clicks or focuses if the pointer is still over the
 * same control. A press may turn into a scroll drag, which drops the button, toggle and field it
 * began on. Keyboard focus is separate from the press and outlives it.
 */
#include "platform/sdl/PointerInput.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/sdl/ControlShapes.h"
#include "platform/sdl/SceneWalk.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Toggle.h"

namespace cr {
namespace {

// Lets callers treat a disabled component just like an absent one.
template <class T>
T* Enabled(const GameObject& o) {
    auto* c = o.GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// An image that is a raycast target stops the pointer even with no control on it, and so shields
// what lies below. Whether a control is interactable is not asked: one that is not still catches
// the press.
bool CatchesPointer(const GameObject& o) {
    if (auto* image = Enabled<Image>(o); image && image->raycastTarget) return true;
    return Enabled<Button>(o) || Enabled<Toggle>(o) || Enabled<Slider>(o) ||
           Enabled<InputField>(o) || Enabled<ScrollRect>(o);
}

// The control a press on `hit` goes to: the nearest one at or above it.
GameObject* ControlOf(GameObject* hit) {
    // A press on a label inside a button thus finds the button. A null hit gives null.
    for (GameObject* o = hit; o; o = o->parent())
        if (Enabled<Button>(*o) || Enabled<Toggle>(*o) || Enabled<Slider>(*o) ||
            Enabled<InputField>(*o))
            return o;
    return nullptr;
}

// Searched apart from the control, because a button inside a list needs both: a click goes to the
// one, a drag to the other.
ScrollRect* ScrollOf(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        if (auto* s = Enabled<ScrollRect>(*o)) return s;
    return nullptr;
}

// Each later match replaces the earlier one, so the last object visited under the point wins.
class HitFinder final : public SceneVisitor {
public:
    explicit HitFinder(Vec2 p) : p_(p) {}
    bool Enter(const WalkNode& node) override {
        if (!node.clip.Contains(p_)) return false;  // nor can anything inside it be hit
        // The point is taken back into the object's own space, so turned and scaled objects are
        // tested against their true shape.
        if (CatchesPointer(node.object) && node.local.Contains(node.toCanvas.Inverse().Apply(p_)))
            hit = &node.object;
        // Children are visited even when the object itself was missed, since they may reach
        // outside its box.
        return true;
    }
    GameObject* hit = nullptr;

private:
    Vec2 p_;
};

}  // namespace

GameObject* PointerInput::HitTest(Vec2 p) const {
    HitFinder finder(p);
    SceneWalk::Run(scene_, finder, {0, 0, Scene::kCanvasSize.x, Scene::kCanvasSize.y});
    return finder.hit;
}

// A difference between two points must be mapped as a vector, so that the object's position is not
// mixed into it.
Vec2 PointerInput::ToLocal(const GameObject& object, Vec2 p, bool vector) const {
    Affine inverse = object.rect().LocalToCanvas().Inverse();
    return vector ? inverse.ApplyVector(p) : inverse.Apply(p);
}

void PointerInput::Down(Vec2 p, double seconds) {
    if (down_) return;  // a second finger does nothing
    // Brings the rectangles up to date before they are tested.
    scene_.ApplyLayout();
    GameObject* hit = HitTest(p);
    GameObject* control = ControlOf(hit);
    button_ = control ? Enabled<Button>(*control) : nullptr;
    toggle_ = control ? Enabled<Toggle>(*control) : nullptr;
    slider_ = control ? Enabled<Slider>(*control) : nullptr;
    field_ = control ? Enabled<InputField>(*control) : nullptr;
    // A press on a slider never scrolls the list round it, as both would follow the same movement.
    scroll_ = slider_ ? nullptr : ScrollOf(hit);
    // Pressing the focused field again keeps its edit open; anything else ends it.
    if (focused_ && focused_.get() != field_.get()) Focus(nullptr);
    if (button_ && button_->interactable) button_->pressed = true;
    if (scroll_) scroll_->velocity = {};  // a touch stops the glide
    down_ = true;
    dragging_ = false;
    // downAt_ stays put to measure the drag threshold, while last_ follows the pointer.
    downAt_ = last_ = p;
    lastTime_ = seconds;
    velocity_ = {};
    if (slider_) SlideTo(p);
}

void PointerInput::Move(Vec2 p, double seconds) {
    if (!down_) return;
    scene_.services().input.PointerDragged(p.x - last_.x);
    if (slider_) {
        SlideTo(p);
    } else if (!dragging_ && scroll_ && (p - downAt_).Length() > kDragThreshold) {
        // The drag takes over: the press under it no longer counts.
        dragging_ = true;
        // This move only starts the drag. last_ is then set to the present point, so the list
        // moves on from here without jumping by the threshold.
        scroll_->dragging = true;
        if (button_) button_->pressed = false;
        // With these empty, Up has nothing to click or focus.
        button_.reset();
        toggle_.reset();
        field_.reset();
    } else if (dragging_ && scroll_) {
        Vec2 delta = ToLocal(scroll_->gameObject(), p - last_, true);
        scroll_->ScrollBy(delta);
        double dt = seconds - lastTime_;
        // Two events at the same time would divide by zero.
        if (dt > 0) {
            // Longer steps count for more, and from 0.05 seconds on they replace the old speed. A
            // step of 3 units in 0.01 seconds is 300 a second with weight 0.2, so from rest the
            // velocity becomes 60.
            float weight = static_cast<float>(std::min(1.0, dt / 0.05));
            velocity_ = velocity_ * (1 - weight) +
                        delta * static_cast<float>(static_cast<double>(weight) / dt);
        }
    } else if (button_ && button_->interactable) {
        // The button looks released while the pointer is off it and pressed again when it returns.
        button_->pressed = ControlOf(HitTest(p)) == &button_->gameObject();
    }
    last_ = p;
    lastTime_ = seconds;
}

void PointerInput::Up(Vec2 p, double seconds) {
    if (!down_) return;
    down_ = false;
    if (dragging_) {
        dragging_ = false;
        if (scroll_) {
            scroll_->dragging = false;
            // A finger that stopped before lifting lets go without a glide.
            scroll_->velocity = seconds - lastTime_ < 0.1 ? velocity_ : Vec2{};
        }
    } else {
        // Found before any click runs, and afterwards only compared, not followed, so it does not
        // matter if a click changes the scene.
        GameObject* over = ControlOf(HitTest(p));
        // Local copies keep their targets if the members are reset during a click, as Cancel would
        // do.
        Ref<Button> button = button_;
        Ref<Toggle> toggle = toggle_;
        Ref<InputField> field = field_;
        if (button) button->pressed = false;
        if (button && over == &button->gameObject()) button->Click();
        if (toggle && over == &toggle->gameObject()) toggle->Click();
        if (field && over == &field->gameObject() && field->interactable) Focus(field.get());
    }
    // Drops the remaining references; the glide velocity set above is left alone.
    Cancel();
}

// Ends a press without a click. An Up that comes later finds down_ false and does nothing.
void PointerInput::Cancel() {
    if (button_) button_->pressed = false;
    if (scroll_) scroll_->dragging = false;
    down_ = dragging_ = false;
    button_.reset();
    toggle_.reset();
    slider_.reset();
    field_.reset();
    scroll_.reset();
}

void PointerInput::Wheel(Vec2 p, Vec2 notches) {
    scene_.ApplyLayout();
    ScrollRect* scroll = ScrollOf(HitTest(p));
    if (!scroll) return;
    // The wheel takes over from a glide still running.
    scroll->velocity = {};
    Vec2 delta{-notches.x * kWheelStep, -notches.y * kWheelStep};
    // A list that only moves sideways takes the ordinary wheel too.
    if (!scroll->vertical && scroll->horizontal && notches.x == 0)
        delta = {notches.y * kWheelStep, 0};
    // For a sideways list, one notch of y becomes a step of +kWheelStep in x, and the vertical
    // part is dropped.
    scroll->ScrollBy(delta);
}

// Only the x in the slider's own space counts, so the pointer may wander above or below it while
// dragging.
void PointerInput::SlideTo(Vec2 p) {
    if (!slider_ || !slider_->interactable) return;
    const GameObject& o = slider_->gameObject();
    SliderShape shape = SliderShape::Of(o.rect().LocalRect());
    slider_->SetNormalizedValue(shape.Normalized(ToLocal(o, p).x));
}

void PointerInput::Focus(InputField* field) {
    if (focused_.get() == field) return;
    if (InputField* old = focused_.get()) {
        // Cleared before EndEdit, so that a call back into Focus from there does not end the same
        // edit twice.
        focused_.reset();
        old->focused = false;
        old->EndEdit();
    }
    focused_ = field;
    if (field) field->focused = true;
}

// Text is dropped when no field has the focus or the field is not interactable.
void PointerInput::TypeText(std::string_view utf8) {
    if (auto* f = focused_.get(); f && f->interactable) f->Type(utf8);
}

void PointerInput::Backspace() {
    if (auto* f = focused_.get(); f && f->interactable) f->Backspace();
}

// The field holds one line: line breaks in what was copied are left out.
void PointerInput::Paste(std::string_view clipboard) {
    // Working byte by byte is sound for UTF-8, whose longer characters never contain these two
    // values; "a\r\nb" becomes "ab".
    std::string line;
    for (char c : clipboard)
        if (c != '\n' && c != '\r') line += c;
    if (!line.empty()) TypeText(line);
}

// Losing the focus is what ends the edit.
void PointerInput::Submit() {
    Focus(nullptr);
}

// A field that was hidden, disabled or made not interactable while focused gives up the focus
// here, which also ends its edit.
void PointerInput::Update() {
    if (auto* f = focused_.get(); f && (!f->isActiveAndEnabled() || !f->interactable))
        Focus(nullptr);
}

}  // namespace cr
