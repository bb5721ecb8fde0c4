/*
 * Passes promo code calls to a store, either borrowed or opened and owned here, and normalises
 * typed codes.
 */
#include "web/PromoCodes.h"

#include "store/OpenStore.h"

namespace cr::hub {

PromoCodes::PromoCodes(Store& store) : store_(store) {}

// owned_ is declared before store_, so it is set by the time the reference is taken from it.
PromoCodes::PromoCodes(const std::string& storeUrl)
    : owned_(OpenStore(storeUrl)), store_(*owned_) {}

// Works in place and stops at the first bad character: "ab!c" returns false and is left as "AB!c".
bool PromoCodes::Normalize(std::string& code) {
    if (code.empty() || code.size() > 32) return false;
    for (char& c : code) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace cr::hub
