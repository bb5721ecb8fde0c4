#pragma once

// Internal to the hub client.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/hub/ConnectionState.h"
#include "platform/hub/HubOptions.h"

namespace boost::asio {
class io_context;
}

namespace cr {

// The I/O-thread side of one hub connection: negotiate, WebSocket, handshake, keep-alive,
// server timeout and close. It reports through the events, all called on the I/O thread in
// order; after closed nothing more is reported.
class HubSession {
public:
    struct Events {
        std::function<void(ConnectionState)> state;
        std::function<void()> connected;
        std::function<void(std::string target, nlohmann::ordered_json arguments)> invocation;
        std::function<void(std::string error)> closed;
        std::function<void(std::string line)> log;
    };

    static std::shared_ptr<HubSession> Create(boost::asio::io_context& io, HubOptions options,
                                              Events events);
    virtual ~HubSession() = default;

    // Safe from any thread.
    virtual void Start() = 0;
    // One encoded record; dropped unless connected.
    virtual void Send(std::string record) = 0;
    virtual void Stop() = 0;
};

}  // namespace cr
