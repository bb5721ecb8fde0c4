#pragma once

#include <string>
#include <vector>

#include "platform/Handle.h"

namespace cr {

class Button;
class GameObject;
class Scene;

// The game played from the keyboard: Tab and Shift+Tab move a focus ring through the buttons a
// player could press right now, in the order they sit in the scene; Enter presses the one in
// focus; Escape presses the close control of the topmost open modal. While a modal is open
// only its own buttons take the focus, as only they take the pointer.
class KeyboardFocus {
public:
    // Names a modal's close control goes by: Escape presses the first one it finds.
    static const std::vector<std::string>& CloseNames();

    explicit KeyboardFocus(Scene& scene, std::string modalsPath = "/Canvas/Modals")
        : scene_(scene), modalsPath_(std::move(modalsPath)) {}

    void Next(bool backwards = false);
    // False when nothing had the focus or it could not be pressed.
    bool Press();
    // False when no modal is open or it has no close control that can be pressed.
    bool Escape();

    Button* focused() const;
    // The topmost open modal, or nothing.
    GameObject* TopModal() const;

private:
    std::vector<Button*> Pressable() const;
    void Focus(Button* button);

    Scene& scene_;
    std::string modalsPath_;
    Ref<Button> focused_;
};

}  // namespace cr
