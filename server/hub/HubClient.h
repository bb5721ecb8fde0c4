#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "online/models/Json.h"

namespace cr::hub {

// One connection as the hub methods see it. Send and Close are safe from any thread and keep
// their order; the login is set by the account methods once credentials were verified.
class HubClient {
public:
    struct Login {
        int userId = 0;
        // The session credential handed to this connection; sent as the user's Password.
        std::string credential;
    };

    virtual ~HubClient() = default;

    // Invokes a client method with the given argument array.
    virtual void Send(const std::string& target, Json arguments) = 0;
    // A record written once for many receivers (a broadcast), sent as it is.
    using SharedRecord = std::shared_ptr<const std::string>;
    virtual void SendRecord(SharedRecord record) = 0;
    // A record written whole by the caller (an invocation with its separator), sent as it is.
    void SendWritten(std::string record) {
        SendRecord(std::make_shared<const std::string>(std::move(record)));
    }
    // Sends the protocol's close message with this error and ends the connection.
    virtual void Close(const std::string& error) = 0;
    virtual const std::string& ConnectionId() const = 0;
    virtual const std::string& RemoteAddress() const = 0;

    std::optional<Login> CurrentLogin() const {
        std::lock_guard lock(mutex_);
        return login_;
    }
    // The login, when the connection is logged in as the user a call claims to act for; logs
    // why not otherwise. `call` names the call in the log ("chat message").
    std::optional<Login> LoginAs(int claimedUserId, const std::string& call) const;
    void SetLogin(Login login) {
        std::lock_guard lock(mutex_);
        login_ = std::move(login);
    }

private:
    mutable std::mutex mutex_;
    std::optional<Login> login_;
};

}  // namespace cr::hub
