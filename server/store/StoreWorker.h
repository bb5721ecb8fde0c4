#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace cr::hub {

// A thread of its own for store reads a caller must not wait on: jobs run one after the other
// in the order they were added, so the jobs of one caller keep their order.
class StoreWorker {
public:
    StoreWorker();
    // Runs what is queued, then stops.
    ~StoreWorker();
    StoreWorker(const StoreWorker&) = delete;
    StoreWorker& operator=(const StoreWorker&) = delete;

    // A job that throws is logged and the next one runs.
    void Add(std::function<void()> job);
    // Waits until every job added so far has run.
    void Settle();

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;  // a job is out of the queue and still running
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace cr::hub
