/*
 * Counts what the process does in atomic counters and renders the store's share of them as
 * Prometheus text. Recording a store call takes several separate increments without a lock, so a
 * concurrent reader may see one counter moved and another not yet. StoreText therefore takes its
 * total from the same buckets it has just printed.
 */
#include "log/Metrics.h"

#include <cstdio>

namespace cr::hub {

Metrics& Metrics::Node() {
    static Metrics metrics;
    return metrics;
}

Metrics::Metrics()
    : startTime(std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count()) {}

void Metrics::HttpReply(int status) {
    // 404 / 100 - 2 is 2, the slot for 4xx. A status outside 200..599 is not counted, which keeps
    // the index within 0..3.
    if (status >= 200 && status < 600) ++httpReplies[static_cast<std::size_t>(status / 100 - 2)];
}

void Metrics::StoreCall(std::chrono::steady_clock::duration took, bool failed) {
    const double seconds = std::chrono::duration<double>(took).count();
    // Bounds are inclusive, as "le" means: exactly 0.001 s stops at index 1. A call of 3 s passes
    // all twelve bounds and lands in the extra slot, index 12.
    std::size_t bucket = 0;
    while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
    ++storeBuckets_[bucket];
    storeMicros_ += static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(took).count());
    if (failed) ++storeErrors_;
}

std::string Metrics::StoreText() const {
    std::string text =
        "# HELP caseroll_hub_store_seconds Time of a store call, waiting for a connection "
        "included.\n# TYPE caseroll_hub_store_seconds histogram\n";
    // Each slot holds only its own calls, but the format wants running totals: slots 2, 3, 1 print
    // as 2, 5, 6.
    std::uint64_t cumulative = 0;
    char line[96];
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
        cumulative += storeBuckets_[i];
        std::snprintf(line, sizeof line, "caseroll_hub_store_seconds_bucket{le=\"%g\"} %llu\n",
                      kBuckets[i], static_cast<unsigned long long>(cumulative));
        text += line;
    }
    cumulative += storeBuckets_.back();
    text += "caseroll_hub_store_seconds_bucket{le=\"+Inf\"} " + std::to_string(cumulative) + "\n";
    std::snprintf(line, sizeof line, "caseroll_hub_store_seconds_sum %.6f\n",
                  static_cast<double>(storeMicros_.load()) / 1e6);
    text += line;
    text += "caseroll_hub_store_seconds_count " + std::to_string(cumulative) + "\n";
    text +=
        "# HELP caseroll_hub_store_errors_total Store calls that failed.\n"
        "# TYPE caseroll_hub_store_errors_total counter\ncaseroll_hub_store_errors_total " +
        std::to_string(storeErrors_.load()) + "\n";
    return text;
}

}  // namespace cr::hub
