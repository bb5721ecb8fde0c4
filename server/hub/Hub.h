#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "hub/AccountService.h"
#include "hub/ChatService.h"
#include "hub/HubClient.h"
#include "hub/ProgressService.h"

namespace cr::hub {

// The hub methods clients may invoke, by name, with their argument count and the lane they
// run on.
class Hub {
public:
    enum class Lane {
        Inline,  // quick: runs on the connection's network thread
        Heavy,   // hashes passwords or sends mail: runs on the account workers
        // Waits on the store off the network threads (a group commit of statistics, the chat's
        // reads): starts on the network thread, and its replies (and the completion) wait
        // until the store work is done.
        Committed,
    };
    // Called once, from any thread, when a committed method's store work is done: with what the
    // connection is to run (on its own thread) before its completion, or nothing.
    using Finish = ProgressService::Finish;
    struct Method {
        std::string name;
        std::size_t arguments = 1;
        Lane lane = Lane::Inline;
        // False when the arguments do not bind to the method's records. On the committed lane
        // finish is called once exactly when this is true; the other lanes get none.
        std::function<bool(HubClient&, const Json&, const Finish&)> call;
    };

    struct Dependencies {
        Store& store;
        PasswordHasher& hasher;
        Mailer& mailer;
        const BadgeBook& badges;
        OnlineRegistry& online;
        const HubSettings& settings;
        // The cluster's counts (the backplane); none: this node counts alone.
        SharedCounts* sharedCounts = nullptr;
    };

    explicit Hub(Dependencies dependencies);

    const Method* Find(const std::string& name) const;
    // Runs a method whose argument count matched. A store failure is logged and the request
    // gets no reply; false when the arguments do not bind.
    bool Invoke(const Method& method, HubClient& client, const Json& arguments) const;
    // The same for a committed method: finish is called once, whatever happens, when this is
    // true.
    bool Invoke(const Method& method, HubClient& client, const Json& arguments,
                Finish finish) const;
    // Waits until the store work of every committed call taken so far is done and answered.
    void Settle() const;

    OnlineRegistry& Online() const { return deps_.online; }

private:
    void OnConnected(HubClient& client, const WireText& version) const;

    Dependencies deps_;
    UserFactory users_;
    mutable AccountService accounts_;
    mutable ProgressService progress_;
    mutable ChatService chat_;
    std::vector<Method> methods_;
};

}  // namespace cr::hub
