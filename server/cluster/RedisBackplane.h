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

#include "hub/OnlineRegistry.h"

struct redisContext;

namespace cr::hub {

// The hub nodes of one cluster joined through a Redis server: every message is published on
// one channel that every node listens to, and each node keeps the set of players logged in on
// it in Redis, refreshed every second, from which the cluster's count is read. Two threads of
// its own talk to Redis, so the hub's threads never wait on it. While Redis is away each node
// delivers to its own connections only; that is logged once, and so is the return.
class RedisBackplane : public Relay {
public:
    using Deliver = std::function<void(const Json& message)>;
    using LocalUsers = std::function<std::vector<int>()>;

    // url is redis://HOST:PORT; throws std::invalid_argument for anything else. Starts at once;
    // Redis need not be up yet.
    RedisBackplane(const std::string& url, Deliver deliver, LocalUsers localUsers);
    ~RedisBackplane() override;
    RedisBackplane(const RedisBackplane&) = delete;
    RedisBackplane& operator=(const RedisBackplane&) = delete;

    void Publish(const Json& message) override;
    std::optional<int> OnlineUsers() const override;
    // Whether both links to Redis are up now.
    bool Up() const { return publisherUp_ && subscriberUp_; }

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

    std::thread publisherThread_;
    std::thread subscriberThread_;
};

}  // namespace cr::hub
