#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class GameObject;
class Items;

// Opens the inspection of a skin: a fresh view each time, over everything else, whose own
// catalogue holds just that skin; closing it destroys it.
class InspectionOpener : public Component {
public:
    void Open(int catalogueId);

    Ref<Items> catalogue;
    Ref<GameObject> parent;
    std::string urlSite;  // "<web server>/skins/"
};

InspectionOpener& BuildInspection(GameObject& modals, Items& catalogue, std::string urlSite);

// An "Inspect" control in the corner of `frame` that opens the inspection of the skin on the
// card `chosenCard` gives at the time of the click (a card with a Drop; none: nothing opens).
void AddInspectButton(GameObject& frame, InspectionOpener& opener,
                      std::function<const GameObject*()> chosenCard);

}  // namespace cr
