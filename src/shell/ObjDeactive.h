#pragma once

#include "platform/Component.h"

namespace cr {

// Hides its object whenever it stops being active (also through a parent), so it stays hidden
// the next time the parent is shown.
class ObjDeactive : public Component {
protected:
    void OnDisable() override;
};

}  // namespace cr
