/*
 * Requests and their callbacks wait at the same index of two vectors under mutex_. Loop moves a
 * batch of both out, has the store write it with the lock released, then runs the callbacks in
 * queue order. wake_ tells the writer of work or of stopping; settled_ tells Settle that nothing
 * is queued or in hand.
 */
#include "store/ProgressWriter.h"

#include <algorithm>
#include <utility>

#include "log/Log.h"

namespace cr::hub {

// Loop starts inside the constructor, so thread_ must stay the last member. A maxBatch of 0
// becomes 1, since empty batches would never drain the queue.
ProgressWriter::ProgressWriter(Store& store, Store::BadgesToOpen badgesToOpen, std::size_t maxBatch,
                               std::chrono::microseconds gather)
    : store_(store),
      badgesToOpen_(std::move(badgesToOpen)),
      maxBatch_(std::max<std::size_t>(1, maxBatch)),
      gather_(gather),
      thread_([this] { Loop(); }) {}

// Callbacks still run during the join, so what they use must outlive it.
ProgressWriter::~ProgressWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ProgressWriter::Add(Store::ProgressRequest request, Done done) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        // Later requests do not extend this time. Those left over from a full batch keep it too.
        if (requests_.empty()) firstQueued_ = std::chrono::steady_clock::now();
        requests_.push_back(request);
        done_.push_back(std::move(done));
        // The writer waits for the first request of a batch, then for the batch to fill or
        // its time to pass: nothing in between is news to it.
        wake = requests_.size() == 1 || requests_.size() == maxBatch_;
    }
    if (wake) wake_.notify_one();
}

void ProgressWriter::Settle() {
    // Must not be called from a callback: busy_ stays set until the callbacks return.
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return requests_.empty() && !busy_; });
}

void ProgressWriter::Loop() {
    std::vector<Store::ProgressRequest> requests;
    std::vector<Done> done;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Cleared only after the last batch's callbacks have run and been destroyed.
            if (busy_) {
                busy_ = false;
                if (requests_.empty()) settled_.notify_all();
            }
            wake_.wait(lock, [&] { return stopping_ || !requests_.empty(); });
            if (requests_.empty()) return;  // stopping, nothing left
            wake_.wait_until(lock, firstQueued_ + gather_,
                             [&] { return stopping_ || requests_.size() >= maxBatch_; });
            busy_ = true;
            std::size_t take = std::min(maxBatch_, requests_.size());
            // With 5000 queued and a limit of 4096, 904 stay for the next turn.
            requests.assign(requests_.begin(), requests_.begin() + static_cast<long>(take));
            done.assign(std::make_move_iterator(done_.begin()),
                        std::make_move_iterator(done_.begin() + static_cast<long>(take)));
            requests_.erase(requests_.begin(), requests_.begin() + static_cast<long>(take));
            done_.erase(done_.begin(), done_.begin() + static_cast<long>(take));
        }
        std::vector<std::optional<Store::ProgressResult>> results;
        try {
            results = store_.AddProgressBatch(requests, badgesToOpen_);
        } catch (const std::exception& e) {
            // None of the batch was written: no caller hears it was.
            Log::Error("statistics of " + std::to_string(requests.size()) +
                       " updates not stored: " + e.what());
        }
        // After a failure results is empty, and this gives each caller an empty one.
        results.resize(requests.size());
        for (std::size_t i = 0; i < done.size(); ++i) {
            try {
                done[i](std::move(results[i]));
            } catch (const std::exception& e) {
                Log::Error(std::string("statistics reply failed: ") + e.what());
            }
        }
        done.clear();  // what the callers hold is theirs again
    }
}

}  // namespace cr::hub
