#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/Store.h"

namespace cr::hub {

// The promo codes in the hub's store.
class PromoCodes {
public:
    using Code = Store::PromoCode;
    using Outcome = Store::RedeemOutcome;

    // On the hub's own store.
    explicit PromoCodes(Store& store);
    // Opens the store a URL names, for the operator's commands; throws StoreError when it
    // cannot.
    explicit PromoCodes(const std::string& storeUrl);

    Outcome Redeem(const std::string& code, std::int64_t now, Code& redeemed) {
        return store_.RedeemPromo(code, now, redeemed);
    }
    // False when the code exists already.
    bool Create(const Code& code) { return store_.CreatePromo(code); }
    std::vector<Code> List() { return store_.PromoList(); }

    // Upper case; true when what is left is a code we can hand out: 1 to 32 letters A-Z,
    // digits, '-' or '_' (nothing that the reply's encoding could mangle).
    static bool Normalize(std::string& code);

private:
    std::unique_ptr<Store> owned_;
    Store& store_;
};

}  // namespace cr::hub
