#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "net/ConnectionLimits.h"

namespace cr::hub {

// A connection as its server's watchdogs see it.
class Watched {
public:
    virtual ~Watched() = default;
    // Called on the ticking thread: the connection moves its checks onto its own strand.
    virtual void Tick() = 0;
};

// One timer for all connections of a server: at each tick every connection still open is told
// to check itself (pings, silence, slow clients). A timer per connection would keep a timer, a
// pending wait and its handler for each one, idle or not.
class Watchdogs {
public:
    Watchdogs(boost::asio::io_context& io, const ConnectionLimits& limits);

    // The ticks go on until the io_context stops.
    void Start();
    // Watched until the connection is gone.
    void Add(std::weak_ptr<Watched> connection);

private:
    void Arm();
    void TickAll();

    boost::asio::steady_timer timer_;
    const std::chrono::milliseconds tick_;
    std::mutex mutex_;
    std::vector<std::weak_ptr<Watched>> watched_;
};

}  // namespace cr::hub
