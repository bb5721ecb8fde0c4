#pragma once

#include "cases/CaseOdds.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace cr {

class OpenCase;
class Text;

// The case's odds on view: every skin's chance of being the prize, grouped under its rarity
// with the rarity's total, and what one opening gives back on average against its price.
class CaseOddsList : public Component {
public:
    // Fills the list with `odds` for a case priced `casePrice` and shows the panel.
    void Show(const CaseOdds& odds, float casePrice);

    Ref<GameObject> rows;  // the scrolled content the rows go under
    Ref<Text> summary;     // the expected value against the price
};

// Chance as the list writes it: two decimals, three under one per cent.
std::string ChanceText(double chance);

// The odds modal of the case panel, hidden; the open control of `roll`'s case view shows it
// for the case on view.
CaseOddsList& BuildOddsPanel(OpenCase& roll, GameObject& panel);

}  // namespace cr
