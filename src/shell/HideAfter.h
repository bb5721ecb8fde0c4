#pragma once

#include "platform/Component.h"

namespace cr {

// Hides its object a while after each showing: passing notices.
class HideAfter : public Component {
public:
    double seconds = 4;

protected:
    void OnEnable() override;

private:
    Routine HideLater();
};

}  // namespace cr
