#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace cr::hub {

// What this process has done, for GET /metrics: counters an operator graphs and alerts on.
// One set per process (a node is one process), lock-free, cheap enough for every record.
class Metrics {
public:
    using Counter = std::atomic<std::uint64_t>;

    static Metrics& Node();

    Counter recordsReceived{0};
    Counter recordsSent{0};
    Counter invocations{0};
    Counter unknownMethods{0};
    Counter badArguments{0};
    Counter failedInvocations{0};  // the store failed them
    Counter closedWithError{0};    // a malformed, oversized or too frequent record; an old client
    Counter dropped{0};            // no handshake, silent, too slow to take what it is sent
    std::array<Counter, 4> httpReplies{};  // 2xx, 3xx, 4xx, 5xx

    void HttpReply(int status);
    // One store call, waiting for a free connection included.
    void StoreCall(std::chrono::steady_clock::duration took, bool failed);

    // The store's calls in the Prometheus text format: the latency histogram and the errors.
    std::string StoreText() const;

    const std::int64_t startTime;  // Unix seconds

private:
    Metrics();

    static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,   0.5,   1,    2.5};
    std::array<Counter, kBuckets.size() + 1> storeBuckets_{};  // the last: above every bound
    Counter storeMicros_{0};
    Counter storeErrors_{0};
};

}  // namespace cr::hub
