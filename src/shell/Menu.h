#pragma once

#include "platform/Component.h"

namespace cr {

// Hides the panel it sits on.
class Menu : public Component {
public:
    void Close();
};

}  // namespace cr
