#pragma once

#include <memory>

#include "online/BadgeCell.h"
#include "online/BadgeLists.h"

namespace cr {

// One cell of the stripe grid: shows its stripe, locked or not; a tap chooses it or explains it.
class UpdateStripe : public BadgeCell {
public:
    // The entry of Connector::stripeList this cell shows (shared, not a copy).
    std::shared_ptr<GStripe> gStripe;

    GStripe* GStripeProp() const { return gStripe.get(); }
    void StripeUpdate();
    void OnEnableProfil();
};

}  // namespace cr
