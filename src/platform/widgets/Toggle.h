/*
 * Declares a switch that holds its state, two colours and the listeners called when SetIsOn
 * changes the state.
 */
#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace cr {

// An on/off switch.
class Toggle : public Component {
public:
    bool interactable = true;
    Color onColor = Color::Hex(0xFFB400);
    Color offColor = Color::Hex(0x3A4158);

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    // Skips the listeners, so code that shows an outside value here does not set off their
    // handlers.
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    void AddListener(std::function<void(bool)> f) { onValueChanged_.push_back(std::move(f)); }
    // A tap as a player makes it.
    bool Click();

private:
    bool isOn_ = false;
    std::vector<std::function<void(bool)>> onValueChanged_;
};

}  // namespace cr
