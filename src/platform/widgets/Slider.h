#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace cr {

// A horizontal slider from minValue to maxValue. SetValueWithoutNotify changes the value
// without calling the listeners, so values applied from the store are not echoed back.
class Slider : public Component {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Color trackColor = Color::Hex(0x3A4158);
    Color fillColor = Color::Hex(0xFFB400);
    Color handleColor = Color::Hex(0xF2F4F8);
    bool showHandle = true;

    float value() const { return value_; }
    float normalizedValue() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }
    void AddListener(std::function<void(float)> f) { onValueChanged_.push_back(std::move(f)); }

private:
    float Clamp(float v) const;
    float value_ = 0;
    std::vector<std::function<void(float)>> onValueChanged_;
};

}  // namespace cr
