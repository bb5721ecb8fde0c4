#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "store/SqlConnection.h"
#include "store/Store.h"

namespace cr::hub {

// A few connections, each lent to one caller at a time. When the server goes away the pool
// says so once, fails requests at once instead of making them wait, and tries again after a
// growing pause until the server is back.
class ConnectionPool {
public:
    using Connect = std::function<std::unique_ptr<SqlConnection>()>;
    using Clock = std::chrono::steady_clock;

    // Opens the first connection at once (throws StoreError when it cannot), the rest when
    // they are first needed.
    ConnectionPool(Connect connect, int size);

    // Runs work on a free connection; throws StoreError when the store cannot be reached.
    template <class Work>
    auto With(Work&& work) {
        Timed timed;
        Lease lease(*this);
        try {
            return work(*lease.connection);
        } catch (...) {
            timed.failed = true;
            if (Failed(*lease.connection)) throw StoreUnavailable("connection lost");
            throw;
        }
    }

    // Whether the last attempt reached the server.
    bool Reachable();

private:
    // Reports the call's time to the node's metrics when it ends, however it ends.
    struct Timed {
        ~Timed();
        Clock::time_point start = Clock::now();
        bool failed = false;
    };
    struct Lease {
        explicit Lease(ConnectionPool& pool);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ConnectionPool& pool;
        std::unique_ptr<SqlConnection> connection;
    };

    std::unique_ptr<SqlConnection> Take();
    void Give(std::unique_ptr<SqlConnection> connection);
    // Brings a lent connection back to life, or throws and waits longer for the next try.
    void Revive(std::unique_ptr<SqlConnection>& connection);
    // True when the failure was the link to the server going away.
    bool Failed(SqlConnection& connection);
    void MarkLost(const std::string& why);

    Connect connect_;
    std::mutex mutex_;
    std::condition_variable returned_;
    // Null slots are connections not opened yet.
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    bool lost_ = false;
    Clock::time_point retryAt_{};
    Clock::duration pause_{};
};

}  // namespace cr::hub
