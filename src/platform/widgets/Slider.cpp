/*
 * Keeps a slider's value within its range and calls the listeners only when the stored value
 * changes.
 */
#include "platform/widgets/Slider.h"

#include <algorithm>
#include <cmath>

namespace cr {

float Slider::Clamp(float v) const {
    // std::clamp needs the lower bound first; sorting lets a slider run from 10 down to 0.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    if (v == value_) return;
    value_ = v;
    auto listeners = onValueChanged_;
    for (auto& f : listeners) f(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
}

}  // namespace cr
