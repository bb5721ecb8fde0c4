#pragma once

#include "platform/Component.h"

namespace cr {

// Turns its object steadily while shown: the working indicator's sign of life.
class LoadSpinner : public Component {
public:
    float degreesPerSecond = 270;

protected:
    void Update() override;
};

}  // namespace cr
