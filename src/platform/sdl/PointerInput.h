#pragma once

#include <string>
#include <string_view>

#include "platform/Handle.h"
#include "platform/Math.h"

namespace cr {

class Button;
class GameObject;
class InputField;
class Scene;
class ScrollRect;
class Slider;
class Toggle;

// What a mouse or a finger does to the scene, in canvas units (y up): the topmost control under
// the pointer takes a press; a button or toggle acts on release over the same control; a drag
// past a small distance inside a scroll view scrolls it instead, and glides on when let go;
// sliders follow the pointer; a tap on an input field gives it the keyboard.
class PointerInput {
public:
    // How far a press may wander before it becomes a drag, in layout units.
    static constexpr float kDragThreshold = 24;
    // Layout units one notch of the mouse wheel scrolls.
    static constexpr float kWheelStep = 120;

    explicit PointerInput(Scene& scene) : scene_(scene) {}

    void Down(Vec2 p, double seconds);
    void Move(Vec2 p, double seconds);
    void Up(Vec2 p, double seconds);
    // The press ends without acting (the window lost the pointer).
    void Cancel();
    void Wheel(Vec2 p, Vec2 notches);

    // Keyboard, for the field that has the focus.
    void TypeText(std::string_view utf8);
    void Backspace();
    void Paste(std::string_view clipboard);
    // Enter: the edit ends and the field lets the keyboard go.
    void Submit();
    // Drops the focus of a field that was hidden or disabled; call once a frame.
    void Update();

    // The object that takes a pointer at `p`: the last one in drawing order under it that is a
    // control, a scroll view or an image that catches rays. Null over nothing.
    GameObject* HitTest(Vec2 p) const;
    InputField* focused() const { return focused_.get(); }
    bool pointerDown() const { return down_; }

private:
    void Focus(InputField* field);
    void SlideTo(Vec2 p);
    Vec2 ToLocal(const GameObject& object, Vec2 p, bool vector = false) const;

    Scene& scene_;
    bool down_ = false;
    bool dragging_ = false;
    Vec2 downAt_{}, last_{};
    double lastTime_ = 0;
    Vec2 velocity_{};
    Ref<Button> button_;
    Ref<Toggle> toggle_;
    Ref<Slider> slider_;
    Ref<InputField> field_;  // pressed, to be focused on release
    Ref<ScrollRect> scroll_;
    Ref<InputField> focused_;
};

}  // namespace cr
