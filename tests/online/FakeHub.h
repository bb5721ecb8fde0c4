#pragma once

// A scripted hub at the HubConnection seam: it records what the game invokes and plays the
// hub's side (connect, invoke the game's handlers, close) through the real HubConnection, so
// the handlers are reached by name with their JSON arguments as from the wire.

#include <memory>
#include <string>
#include <vector>

#include "platform/hub/HubLink.h"

namespace cr::test {

using Json = nlohmann::ordered_json;

class FakeHub {
public:
    enum class OnStart { Connect, Refuse, Hang };

    struct Call {
        std::string method;
        Json arguments;
    };

    // What a new connection meets: a hub that answers, one that refuses, or one that never
    // finishes negotiating.
    OnStart onStart = OnStart::Connect;

    HubLinkFactory Factory();

    int Connections() const { return static_cast<int>(links_.size()); }
    // Everything invoked by the game on every connection, in order.
    const std::vector<Call>& Calls() const { return sent_; }
    std::vector<Json> SentTo(const std::string& method) const;
    void ClearSent() { sent_.clear(); }
    bool Stopped() const;

    // The latest connection as the hub's side: invoke a handler of the game, finish connecting,
    // drop the connection.
    void Invoke(const std::string& method, Json arguments);
    void Connect();
    void Drop(const std::string& error);

private:
    struct Link;
    struct State {
        HubLink::Events events;
        bool stopped = false;
        bool closed = false;
    };
    void Close(State& state, const std::string& error);

    std::vector<std::shared_ptr<State>> links_;
    std::vector<Call> sent_;
};

}  // namespace cr::test
