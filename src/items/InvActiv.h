#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class Inventory;

// Fills the main inventory view each time its object is shown.
class InvActiv : public Component {
public:
    Ref<Inventory> _inventory;

protected:
    void OnEnable() override;
};

}  // namespace cr
