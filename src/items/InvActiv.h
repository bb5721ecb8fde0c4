#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class GameObject;
class Inventory;

// Fills the main inventory view each time its object is shown, and shows and hides `tools`
// (which live beside it, above its scroll view) with it.
class InvActiv : public Component {
public:
    Ref<Inventory> _inventory;
    Ref<GameObject> tools;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace cr
