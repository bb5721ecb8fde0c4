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

}  // namespace cr::hub
