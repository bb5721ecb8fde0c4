#pragma once

#include <chrono>
#include <cstddef>

namespace cr::hub {

// What one connection may cost the hub. Tests shorten the times.
struct ConnectionLimits {
    std::size_t maxMessage = 32 * 1024;  // bytes of one incoming record
    std::chrono::milliseconds handshakeTimeout{15000};
    std::chrono::milliseconds pingInterval{15000};
    std::chrono::milliseconds silenceTimeout{30000};
    // Bytes waiting to be sent; above this the connection stops reading, and when it stays
    // above for slowClientTimeout the client is dropped. Four times this drops it at once.
    std::size_t sendBuffer = 64 * 1024;
    std::chrono::milliseconds slowClientTimeout{10000};
    // Incoming records per second, with bursts of twice that; 0 lifts the limit.
    double maxRate = 50;
    // Store writes of one connection waiting for their commit; at this many it stops reading.
    int maxCommitting = 32;
    std::size_t maxHttpBody = 64 * 1024;
};

}  // namespace cr::hub
