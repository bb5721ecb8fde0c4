/*
 * Plays the hub for the connector tests. Each link the game opens shares its state with the hub,
 * so a test can still address a connection after the game has let go of its link. Calls from the
 * game go into one list for all connections, while the test's commands reach the newest link. The
 * factory and the links refer back to the FakeHub, which must outlive their use.
 */
#include "online/FakeHub.h"

namespace cr::test {

struct FakeHub::Link : HubLink {
    Link(FakeHub& h, std::shared_ptr<State> s) : hub(h), state(std::move(s)) {}

    void Start() override {
        switch (hub.onStart) {
            case OnStart::Connect:
                state->events.connected();
                break;
            case OnStart::Refuse:
                // A refusal arrives as a close with an error, from within Start itself.
                hub.Close(*state, "connection refused");
                break;
            case OnStart::Hang:
                break;
        }
    }
    void Invoke(std::string target, Json arguments) override {
        hub.sent_.push_back({std::move(target), std::move(arguments)});
    }
    void Stop() override {
        state->stopped = true;
        // An empty error marks a close the game asked for.
        hub.Close(*state, "");
    }

    FakeHub& hub;
    std::shared_ptr<State> state;
};

HubLinkFactory FakeHub::Factory() {
    return [this](const HubOptions&, HubLink::Events events) -> std::unique_ptr<HubLink> {
        auto state = std::make_shared<State>();
        state->events = std::move(events);
        links_.push_back(state);
        return std::make_unique<Link>(*this, state);
    };
}

std::vector<Json> FakeHub::SentTo(const std::string& method) const {
    std::vector<Json> found;
    for (const auto& s : sent_)
        if (s.method == method) found.push_back(s.arguments);
    return found;
}

bool FakeHub::Stopped() const {
    return !links_.empty() && links_.back()->stopped;
}

void FakeHub::Invoke(const std::string& method, Json arguments) {
    // Calls before the first connection or after a close are dropped silently.
    if (!links_.empty() && !links_.back()->closed)
        links_.back()->events.invocation(method, std::move(arguments));
}

void FakeHub::Connect() {
    if (!links_.empty() && !links_.back()->closed) links_.back()->events.connected();
}

void FakeHub::Drop(const std::string& error) {
    if (!links_.empty()) Close(*links_.back(), error);
}

void FakeHub::Close(State& state, const std::string& error) {
    if (state.closed) return;
    // Set before the event is raised, so a handler that stops the link again returns at the check
    // above and the close is reported once.
    state.closed = true;
    state.events.closed(error);
}

}  // namespace cr::test
