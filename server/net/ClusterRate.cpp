/*
 * Limits an address by the cluster's shared count when there is one, and by this node's bucket
 * otherwise.
 */
#include "net/ClusterRate.h"

#include <cmath>

namespace cr::hub {

// A burst of 20 at 3 per second gives a window of 7 seconds, 6.67 rounded up. A rate of zero gives
// 0, which bypasses the shared count.
ClusterRate::ClusterRate(double perSecond, double burst)
    : local_(perSecond, burst),
      burst_(burst),
      windowSeconds_(perSecond > 0 ? static_cast<std::int64_t>(std::ceil(burst / perSecond)) : 0) {}

void ClusterRate::Share(SharedCounts* shared, const std::string& kind, const std::string& hashKey) {
    shared_ = shared;
    kind_ = kind;
    hashKey_ = hashKey;
}

bool ClusterRate::Allow(const std::string& address) {
    const bool here = local_.Allow(address);
    if (!shared_ || windowSeconds_ <= 0) return here;
    if (auto count = shared_->Add(SharedCountKey(kind_, hashKey_, address), windowSeconds_))
        return *count <= burst_;
    return here;
}

}  // namespace cr::hub
