/*
 * Runs queued jobs one at a time on a single thread. Add pushes a job under the mutex and wakes
 * Loop, which runs it with the lock released, so callers can add more meanwhile. Destruction lets
 * Loop drain the queue before the join.
 */
#include "store/StoreWorker.h"

#include <exception>
#include <string>
#include <utility>

#include "log/Log.h"

namespace cr::hub {

StoreWorker::StoreWorker() : thread_([this] { Loop(); }) {}

StoreWorker::~StoreWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StoreWorker::Add(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void StoreWorker::Settle() {
    std::unique_lock lock(mutex_);
    // A job is off the queue while it runs, so an empty queue alone is not enough. Called from
    // inside a job, this would wait forever.
    settled_.wait(lock, [&] { return jobs_.empty() && !busy_; });
}

void StoreWorker::Loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            if (busy_) {
                busy_ = false;
                if (jobs_.empty()) settled_.notify_all();
            }
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, nothing left
            busy_ = true;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(std::string("store work failed: ") + e.what());
        }
    }
}

}  // namespace cr::hub
