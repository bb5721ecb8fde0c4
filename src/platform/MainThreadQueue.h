#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace cr {

// Work handed to the game thread by background threads (network, HTTP). The frame loop drains
// it at the start of every frame, one item at a time, in the order the items were posted.
class MainThreadQueue {
public:
    using Work = std::function<void()>;

    // Safe from any thread.
    void Post(Work work) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
    }

    // Game thread only. Runs what was posted before the call; work posted while draining waits
    // for the next frame, so one busy producer cannot stall a frame forever.
    void Drain() {
        std::deque<Work> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& work : batch) work();
    }

    bool Empty() const {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::deque<Work> pending_;
};

}  // namespace cr
