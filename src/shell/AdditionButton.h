#pragma once

#include "platform/Component.h"

namespace cr {

class Button;

// Marks a button as selected (its image white) or not (grey).
class AdditionButton : public Component {
public:
    void ButtonOnSelected(Button& button);
    void ButtonOffSelected(Button& button);
};

}  // namespace cr
