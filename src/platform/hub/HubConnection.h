#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/MainThreadQueue.h"
#include "platform/hub/ConnectionState.h"
#include "platform/hub/HubArguments.h"
#include "platform/hub/HubLink.h"
#include "platform/hub/HubOptions.h"

namespace cr {

// A SignalR hub connection with the JSON hub protocol, as the game sees it. Every call is made
// on the game thread; the connected event, the closed event and every handler are called there
// too, from the main-thread queue, one at a time, in the order the hub's messages arrived.
// A connection is started once; after it has closed, make a new one.
class HubConnection {
public:
    using Json = hub_arguments::Json;

    // The link defaults to the real one (negotiate, WebSocket, background thread).
    HubConnection(MainThreadQueue& queue, HubOptions options, HubLinkFactory links = {});
    ~HubConnection();
    HubConnection(const HubConnection&) = delete;
    HubConnection& operator=(const HubConnection&) = delete;

    std::function<void(HubConnection&)> OnConnected;
    // With the reason, empty for an orderly close.
    std::function<void(const std::string& error)> OnClosed;

    // Calls handler with the invocation's arguments read as Args (records through their JSON
    // form). An invocation whose arguments do not fit is logged and skipped.
    template <class... Args>
    void On(std::string method, std::type_identity_t<std::function<void(Args...)>> handler) {
        AddHandler(std::move(method), [handler = std::move(handler)](const Json& arguments) {
            return Call<Args...>(handler, arguments, std::index_sequence_for<Args...>{});
        });
    }

    // Starts negotiating and connecting without waiting for the outcome.
    void StartConnect();
    // Invokes a hub method without a result. Dropped unless connected.
    template <class... Args>
    void Send(std::string method, const Args&... args) {
        SendArguments(std::move(method), Json::array({hub_arguments::Write(args)...}));
    }
    // Starts closing without waiting; OnClosed follows.
    void StartClose();

    ConnectionState State() const;
    // How many handlers are registered, for every method together.
    std::size_t HandlerCount() const;

private:
    struct Core;
    // Empty on success, otherwise why the arguments did not fit.
    using Invoker = std::function<std::string(const Json& arguments)>;

    template <class... Args, std::size_t... I>
    static std::string Call(const std::function<void(Args...)>& handler, const Json& arguments,
                            std::index_sequence<I...>) {
        if (arguments.size() != sizeof...(Args))
            return "it has " + std::to_string(arguments.size()) +
                   " argument(s), the handler takes " + std::to_string(sizeof...(Args));
        std::tuple<std::decay_t<Args>...> values;
        std::string error;
        bool fits = (ReadAt(arguments, I, std::get<I>(values), error) && ...);
        if (!fits) return error;
        std::apply(handler, std::move(values));
        return {};
    }

    template <class T>
    static bool ReadAt(const Json& arguments, std::size_t index, T& out, std::string& error) {
        if (hub_arguments::Read(arguments[index], out, error)) return true;
        error = "argument " + std::to_string(index + 1) + ": " + error;
        return false;
    }

    void AddHandler(std::string method, Invoker invoker);
    void SendArguments(std::string method, Json arguments);

    std::shared_ptr<Core> core_;
};

}  // namespace cr
