#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "auth/SharedCounts.h"
#include "hub/OnlineRegistry.h"

struct redisContext;

namespace cr::hub {

// The hub nodes of one cluster joined through a Redis server: every message is published on
// one channel that every node listens to, and each node keeps the set of players logged in on
// it in Redis, refreshed every second, from which the cluster's count is read. Two threads of
// its own talk to Redis, so the hub's threads never wait on it. While Redis is away each node
// delivers to its own connections only; that is logged once, and so is the return.
// It also keeps the counts that must hold across nodes (failed logins, attempts per address),
// on a third link.
class RedisBackplane : public Relay, public SharedCounts {
public:
    using Deliver = std::function<void(const Json& message)>;
    using LocalUsers = std::function<std::vector<int>()>;

    // url is redis://HOST:PORT; throws std::invalid_argument for anything else. Starts at once;
    // Redis need not be up yet.
    RedisBackplane(const std::string& url, Deliver deliver, LocalUsers localUsers);
    ~RedisBackplane() override;
    RedisBackplane(const RedisBackplane&) = delete;
    RedisBackplane& operator=(const RedisBackplane&) = delete;

    // Publishes one message to every node from outside them (an operator command): how many
    // nodes heard it, or nothing when Redis cannot be had (why says why). Throws
    // std::invalid_argument for a url that is not redis://HOST:PORT.
    static std::optional<int> PublishOnce(const std::string& url, const Json& message,
                                          std::string& why);

    void Publish(const Json& message) override;
    std::optional<int> OnlineUsers() const override;
    // Whether both links to Redis are up now.
    bool Up() const { return publisherUp_ && subscriberUp_; }

    // Called by the hub's workers and waiting on Redis, but briefly: after a failure none is
    // tried for a second, and each answers within a fraction of one.
    std::optional<int> Count(const std::string& key) override;
    std::optional<int> Add(const std::string& key, std::int64_t windowSeconds) override;
    void Clear(const std::string& key) override;

private:
    using Clock = std::chrono::steady_clock;

    void RunPublisher();
    void RunSubscriber();
    // Each false when the link broke.
    bool PublishQueued(redisContext& redis);
    // Stores who is logged in here and reads the cluster's count.
    bool Heartbeat(redisContext& redis);
    void Receive(const std::string& payload) const;
    redisContext* Connect(std::string& why) const;
    // Logs when the cluster-wide state changes.
    void SetLink(std::atomic<bool>& link, bool up, const std::string& why);
    // Waits the pause before the next try, or until the backplane stops.
    void Pause(std::chrono::milliseconds pause);
    // Runs the commands on the counts' link, one caller at a time; the replies, or nothing
    // when Redis cannot be had.
    std::optional<std::vector<std::string>> OnCounter(
        const std::vector<std::vector<std::string>>& commands);

    std::string host_;
    int port_ = 0;
    std::string url_;
    std::string node_;
    Deliver deliver_;
    LocalUsers localUsers_;

    std::atomic<bool> stopping_{false};
    std::atomic<bool> publisherUp_{false};
    std::atomic<bool> subscriberUp_{false};
    std::atomic<int> clusterUsers_{-1};
    bool loggedDown_ = false;
    bool everUp_ = false;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    redisContext* subscriber_ = nullptr;  // while subscribed, so that stopping can cut it

    std::mutex counterMutex_;
    redisContext* counter_ = nullptr;
    Clock::time_point counterRetry_{};
    bool counterDownLogged_ = false;

    std::thread publisherThread_;
    std::thread subscriberThread_;
};

}  // namespace cr::hub
