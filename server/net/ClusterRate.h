#pragma once

#include <cstdint>
#include <string>

#include "auth/SharedCounts.h"
#include "net/AddressRate.h"

namespace cr::hub {

// A rate per remote address that holds across the nodes of a cluster. With shared counts an
// address may make `burst` requests in each window of the time its bucket takes to fill again,
// counted by every node together; whenever the shared counts cannot be had, this node's own
// bucket decides, which it keeps filling meanwhile. Safe from any thread.
class ClusterRate {
public:
    ClusterRate(double perSecond, double burst);

    // Addresses leave the node only as keyed hashes (SharedCountKey) under `kind`. Before the
    // first use.
    void Share(SharedCounts* shared, const std::string& kind, const std::string& hashKey);

    bool Allow(const std::string& address);

private:
    AddressRate local_;
    const double burst_;
    const std::int64_t windowSeconds_;
    SharedCounts* shared_ = nullptr;
    std::string kind_;
    std::string hashKey_;
};

}  // namespace cr::hub
