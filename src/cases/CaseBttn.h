#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Template.h"

namespace cr {

class Connector;
class Items;

// One case of the case list. It shows the case's picture, name and price, locks itself while
// the player's level is too low for the case, and prepares the case panel when pressed.
class CaseBttn : public Component {
public:
    static constexpr float kContentsRowHeight = 195;

    // The press: gives the case panel this case's picture, name, price, contents and roll
    // groups. The press shows the panel itself.
    void OpenCase();
    // The labels, then the level requirement against the logged-in player's level.
    void RefreshLock();

    std::string iconCase;
    std::string nameCaseRU;
    std::string nameCaseEN;
    float pricentCase = 0;
    std::vector<int> itemsCase;  // catalogue ids in display order; one may occur twice
    Ref<GameObject> panelOpenCase;
    Template prefabsDrop;  // a contents card
    int lvlOpenCase = 0;   // 0 or less: no requirement

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void SetLocked(bool locked, const std::string& notice = {});
    void FindCatalogue();

    Ref<Items> itemsList;
    Ref<Connector> connector;
};

}  // namespace cr
