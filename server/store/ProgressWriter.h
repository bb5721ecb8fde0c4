#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "store/Store.h"

namespace cr::hub {

// Group commit of statistics updates: callers queue requests, one thread applies everything
// queued so far in one transaction of the store, and only after it commits hands each caller
// its result. While one batch commits the next gathers, so a slow disk makes batches larger,
// not replies later one by one. A batch also gathers for a short while after its first request
// came: under load each commit then carries many updates (a commit costs about as much as
// tens of rows, and rows on the same page are written once), at the price of that while in
// the reply.
class ProgressWriter {
public:
    // Called on the writer's thread; empty for an unknown account or when the store failed.
    using Done = std::function<void(std::optional<Store::ProgressResult>)>;

    // badgesToOpen runs on the writer's thread, inside each batch.
    ProgressWriter(Store& store, Store::BadgesToOpen badgesToOpen, std::size_t maxBatch = 4096,
                   std::chrono::microseconds gather = std::chrono::milliseconds(5));
    // Commits what is queued, then stops.
    ~ProgressWriter();
    ProgressWriter(const ProgressWriter&) = delete;
    ProgressWriter& operator=(const ProgressWriter&) = delete;

    void Add(Store::ProgressRequest request, Done done);
    // Waits until everything added so far is committed and handed back.
    void Settle();

private:
    void Loop();

    Store& store_;
    const Store::BadgesToOpen badgesToOpen_;
    const std::size_t maxBatch_;
    const std::chrono::microseconds gather_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::vector<Store::ProgressRequest> requests_;
    std::vector<Done> done_;
    std::chrono::steady_clock::time_point firstQueued_;
    bool busy_ = false;  // a batch is out of the queue and not yet handed back
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace cr::hub
