/*
 * Lends connections out and keeps one shared view of whether the server is reachable. With builds
 * a Lease, which takes a slot, waiting if none is idle, and revives it before the work runs; the
 * Lease's destructor gives the slot back. The mutex guards the idle slots and the retry state, but
 * is not held while connecting or working, so a slow connect does not block the other callers.
 */
#include "store/ConnectionPool.h"

#include <algorithm>

#include "log/Log.h"
#include "log/Metrics.h"
#include "store/Store.h"

namespace cr::hub {
namespace {

constexpr auto kFirstPause = std::chrono::milliseconds(100);
constexpr auto kLongestPause = std::chrono::seconds(5);

}  // namespace

ConnectionPool::Timed::~Timed() {
    Metrics::Node().StoreCall(Clock::now() - start, failed);
}

ConnectionPool::ConnectionPool(Connect connect, int size) : connect_(std::move(connect)) {
    idle_.push_back(connect_());
    // Size 4 gives one open connection and three null slots; a size below 1 counts as 1.
    idle_.resize(static_cast<std::size_t>(std::max(size, 1)));
}

ConnectionPool::Lease::Lease(ConnectionPool& owner) : pool(owner), connection(owner.Take()) {
    try {
        pool.Revive(connection);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the slot is returned here.
        // Otherwise each failed revival would shrink the pool until Take waited forever.
        pool.Give(std::move(connection));
        throw;
    }
}

ConnectionPool::Lease::~Lease() {
    pool.Give(std::move(connection));
}

std::unique_ptr<SqlConnection> ConnectionPool::Take() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [this] { return !idle_.empty(); });
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return connection;
}

void ConnectionPool::Give(std::unique_ptr<SqlConnection> connection) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    returned_.notify_one();
}

void ConnectionPool::Revive(std::unique_ptr<SqlConnection>& connection) {
    if (connection && !connection->Lost()) return;
    {
        std::lock_guard lock(mutex_);
        // Until retryAt_ passes, callers fail here without trying the network.
        if (lost_ && Clock::now() < retryAt_) throw StoreUnavailable("store unreachable");
    }
    try {
        if (connection) {
            connection->Reconnect();
        } else {
            connection = connect_();
        }
    } catch (const StoreError& e) {
        MarkLost(e.what());
        throw StoreUnavailable(e.what());
    }
    std::lock_guard lock(mutex_);
    if (lost_) Log::Info("store reachable again");
    lost_ = false;
    pause_ = {};
}

bool ConnectionPool::Failed(SqlConnection& connection) {
    // An error on a live link, such as a bad statement, leaves the retry state alone, and With
    // rethrows it unchanged.
    if (!connection.Lost()) return false;
    MarkLost("connection lost");
    return true;
}

void ConnectionPool::MarkLost(const std::string& why) {
    std::lock_guard lock(mutex_);
    if (!lost_) {
        Log::Error("store unreachable (" + why + "): requests fail until it is back");
        pause_ = kFirstPause;
    } else {
        // Repeated failures wait 100, 200, 400, 800, 1600 and 3200 ms, then 5 s each time.
        pause_ = std::min<Clock::duration>(pause_ * 2, kLongestPause);
    }
    lost_ = true;
    retryAt_ = Clock::now() + pause_;
}

bool ConnectionPool::Reachable() {
    try {
        return With([](SqlConnection& connection) {
            connection.Query("SELECT 1", {});
            return true;
        });
    } catch (const StoreError&) {
        return false;
    }
}

}  // namespace cr::hub
