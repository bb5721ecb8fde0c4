/*
 * Keeps a hub connection's state and handlers on the game thread while the link below it may
 * report from another one. StartConnect builds the link with callbacks that each post a piece of
 * work to the main-thread queue; run from there, that work changes the state, calls the matching
 * handlers or raises an event. Nothing here takes a lock, so the public calls and the queue's work
 * must share one thread. Closed is final: no later event changes the state again.
 */
#include "platform/hub/HubConnection.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "platform/hub/HubSession.h"

namespace cr {

// Held by a shared_ptr so that queued work can keep a weak_ptr to it and notice when the
// connection has been destroyed. The owner is a plain reference, which is one reason a
// HubConnection cannot be copied.
struct HubConnection::Core {
    Core(HubConnection& o, MainThreadQueue& q, HubOptions opts, HubLinkFactory f)
        : owner(o), queue(q), options(std::move(opts)), links(std::move(f)) {}

    void Log(const std::string& line) const {
        if (options.log) {
            options.log(line);
        } else {
            std::fprintf(stderr, "hub: %s\n", line.c_str());
        }
    }

    // Once closing has begun, only the end of it counts: a late "redirected" or "connected"
    // from the I/O thread must not make a closing connection look alive again.
    void ApplyState(ConnectionState next) {
        if (state == ConnectionState::Closed) return;
        if (state == ConnectionState::CloseInitiated && next != ConnectionState::Closed) return;
        state = next;
    }

    void Connected() {
        if (state == ConnectionState::CloseInitiated || state == ConnectionState::Closed) return;
        // Set before the event is raised, because SendArguments drops calls in any other state and
        // OnConnected may well want to send.
        state = ConnectionState::Connected;
        if (owner.OnConnected) Guard("the connected event", [&] { owner.OnConnected(owner); });
    }

    void Dispatch(const std::string& target, const Json& arguments) {
        if (state == ConnectionState::Closed) return;
        bool handled = false;
        // A handler may register more: walk the ones there were when the message came, each
        // called through a copy that a growing list cannot move away.
        const std::size_t count = handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (handlers[i].first != target) continue;
            // Counts as handled even if the arguments turn out not to fit, so the "no client
            // method" line appears only when no name matched. A misfit in one handler does not
            // stop the next.
            handled = true;
            Invoker invoker = handlers[i].second;
            Guard(target, [&] {
                std::string error = invoker(arguments);
                if (!error.empty()) Log("Skipped the hub's \"" + target + "\": " + error);
            });
        }
        if (!handled) Log("No client method with the name '" + target + "' found.");
    }

    void Closed(const std::string& error) {
        if (state == ConnectionState::Closed) return;
        // Set before OnClosed runs, so a StartClose from inside that event returns at once and the
        // event is raised at most once.
        state = ConnectionState::Closed;
        if (!error.empty()) Log("Connection closed: " + error);
        if (owner.OnClosed) Guard("the closed event", [&] { owner.OnClosed(error); });
    }

    // Game code must not throw into the frame loop, whatever the hub sent.
    template <class F>
    void Guard(const std::string& what, F&& work) {
        try {
            work();
        } catch (const std::exception& e) {
            Log("Handling " + what + " failed: " + e.what());
        }
    }

    HubConnection& owner;
    MainThreadQueue& queue;
    HubOptions options;
    HubLinkFactory links;
    ConnectionState state = ConnectionState::Initial;
    std::vector<std::pair<std::string, Invoker>> handlers;
    std::unique_ptr<HubLink> link;
};

namespace {

// Events of the link, handed to the game thread; they do nothing once the connection is gone.
template <class Core, class Work>
void PostTo(const std::weak_ptr<Core>& weak, MainThreadQueue& queue, Work work) {
    // The lock also keeps the Core alive until the work returns.
    queue.Post([weak, work = std::move(work)]() mutable {
        if (auto core = weak.lock()) work(*core);
    });
}

}  // namespace

// An empty factory is replaced by OpenHubSession, so the Core's factory can be called without a
// check.
HubConnection::HubConnection(MainThreadQueue& queue, HubOptions options, HubLinkFactory links)
    : core_(std::make_shared<Core>(*this, queue, std::move(options),
                                   links ? std::move(links) : HubLinkFactory(OpenHubSession))) {}

HubConnection::~HubConnection() {
    // The link's thread ends here, so no event can reach a connection that is gone.
    core_->link.reset();
}

void HubConnection::StartConnect() {
    Core& core = *core_;
    if (core.state != ConnectionState::Initial) {
        core.Log("A connection is started once; this one is " + std::string(ToString(core.state)) +
                 ". Make a new one.");
        return;
    }
    // Left Initial before the link exists, so a second call is refused from here on.
    core.state = ConnectionState::Negotiating;
    // The Core owns the link and the link is given these callbacks; a shared_ptr in them could
    // form a cycle that keeps both alive. The queue is captured by reference and must outlive the
    // link.
    std::weak_ptr<Core> weak = core_;
    MainThreadQueue& queue = core.queue;
    HubLink::Events events;
    events.state = [weak, &queue](ConnectionState state) {
        PostTo(weak, queue, [state](Core& c) { c.ApplyState(state); });
    };
    events.connected = [weak, &queue] { PostTo(weak, queue, [](Core& c) { c.Connected(); }); };
    events.invocation = [weak, &queue](std::string target, Json arguments) {
        PostTo(weak, queue,
               [target = std::move(target), arguments = std::move(arguments)](Core& c) {
                   c.Dispatch(target, arguments);
               });
    };
    events.closed = [weak, &queue](std::string error) {
        PostTo(weak, queue, [error = std::move(error)](Core& c) { c.Closed(error); });
    };
    events.log = [weak, &queue](std::string line) {
        PostTo(weak, queue, [line = std::move(line)](Core& c) { c.Log(line); });
    };
    core.link = core.links(core.options, std::move(events));
    core.link->Start();
}

void HubConnection::SendArguments(std::string method, Json arguments) {
    // Judged by the state as the game thread knows it: a call made before the connected event has
    // been taken from the queue, or after StartClose, is dropped without a log line.
    if (core_->state != ConnectionState::Connected || !core_->link) return;
    core_->link->Invoke(std::move(method), std::move(arguments));
}

void HubConnection::StartClose() {
    Core& core = *core_;
    switch (core.state) {
        case ConnectionState::Initial:
            // No link was ever made that could report the end, so it is reported here, and
            // OnClosed runs before StartClose returns.
            core.Closed("");
            return;
        case ConnectionState::CloseInitiated:
        case ConnectionState::Closed:
            return;
        default:
            // Changed before Stop, so progress events still in the queue are ignored from now on.
            // Closed follows once the link reports it.
            core.state = ConnectionState::CloseInitiated;
            core.link->Stop();
    }
}

ConnectionState HubConnection::State() const {
    return core_->state;
}

std::size_t HubConnection::HandlerCount() const {
    return core_->handlers.size();
}

// The same method may be added repeatedly; its handlers then all run, in the order they were
// added.
void HubConnection::AddHandler(std::string method, Invoker invoker) {
    core_->handlers.emplace_back(std::move(method), std::move(invoker));
}

}  // namespace cr
