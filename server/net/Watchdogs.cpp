#include "net/Watchdogs.h"

#include <algorithm>

namespace cr::hub {
namespace {

// Often enough that no limit is overrun by much more than a quarter of itself.
std::chrono::milliseconds TickOf(const ConnectionLimits& limits) {
    auto tick = std::min({limits.pingInterval, limits.silenceTimeout, limits.handshakeTimeout,
                          limits.slowClientTimeout}) /
                4;
    return std::clamp(tick, std::chrono::milliseconds(5), std::chrono::milliseconds(1000));
}

}  // namespace

Watchdogs::Watchdogs(boost::asio::io_context& io, const ConnectionLimits& limits)
    : timer_(io), tick_(TickOf(limits)) {}

void Watchdogs::Start() {
    Arm();
}

void Watchdogs::Add(std::weak_ptr<Watched> connection) {
    std::lock_guard lock(mutex_);
    watched_.push_back(std::move(connection));
}

void Watchdogs::Arm() {
    timer_.expires_after(tick_);
    timer_.async_wait([this](boost::system::error_code ec) {
        if (ec) return;
        TickAll();
        Arm();
    });
}

void Watchdogs::TickAll() {
    std::lock_guard lock(mutex_);
    // Connections that are gone leave their places as the walk passes them.
    std::erase_if(watched_, [](const std::weak_ptr<Watched>& entry) {
        auto connection = entry.lock();
        if (connection) connection->Tick();
        return !connection;
    });
}

}  // namespace cr::hub
