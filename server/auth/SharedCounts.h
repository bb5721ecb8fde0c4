#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cr::hub {

// Counts the nodes of a cluster share (kept by the backplane), so that a limit holds across
// nodes however a load balancer spreads the requests. Every call may fail: nothing then, and
// the caller falls back to what it counts itself.
class SharedCounts {
public:
    virtual ~SharedCounts() = default;
    // The count under key; 0 when there is none.
    virtual std::optional<int> Count(const std::string& key) = 0;
    // Adds one and returns the new count; a new count ends windowSeconds after it was made.
    virtual std::optional<int> Add(const std::string& key, std::int64_t windowSeconds) = 0;
    virtual void Clear(const std::string& key) = 0;
};

// The key a count goes by in the cluster: "caseroll:" and its kind ("login:address"), then a
// keyed hash of what it counts, so that no account or remote address (personal data) leaves
// the node in clear. Every node needs the same hashKey.
std::string SharedCountKey(const std::string& kind, const std::string& hashKey,
                           const std::string& counted);

}  // namespace cr::hub
