#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/hub/ConnectionState.h"
#include "platform/hub/HubOptions.h"

namespace cr {

// The transport under a HubConnection: the real one (HubSession) speaks negotiate, WebSocket and
// the JSON hub protocol on a background thread; tests put a scripted hub in its place.
class HubLink {
public:
    // Called in order, from any thread; nothing is reported after closed.
    struct Events {
        std::function<void(ConnectionState)> state;
        std::function<void()> connected;
        std::function<void(std::string target, nlohmann::ordered_json arguments)> invocation;
        std::function<void(std::string error)> closed;  // error empty for an orderly close
        std::function<void(std::string line)> log;
    };

    virtual ~HubLink() = default;

    virtual void Start() = 0;
    // An invocation without result; dropped unless connected.
    virtual void Invoke(std::string target, nlohmann::ordered_json arguments) = 0;
    // Closes the connection or abandons connecting; closed follows.
    virtual void Stop() = 0;
};

using HubLinkFactory =
    std::function<std::unique_ptr<HubLink>(const HubOptions& options, HubLink::Events events)>;

}  // namespace cr
