/*
 * Checks the user id a call claims against the login stored on the connection, so a call goes
 * ahead only under that connection's own login.
 */
#include "hub/HubClient.h"

#include "log/Log.h"

namespace cr::hub {

std::optional<HubClient::Login> HubClient::LoginAs(int claimedUserId,
                                                   const std::string& call) const {
    auto login = CurrentLogin();
    if (!login) {
        Log::Info(call + " ignored on " + ConnectionId() + ": not logged in");
        return std::nullopt;
    }
    if (claimedUserId != login->userId) {
        Log::Warn(call + " for user " + std::to_string(claimedUserId) + " refused on " +
                  ConnectionId() + " (logged in as " + std::to_string(login->userId) + ")");
        return std::nullopt;
    }
    // This copy stays as checked, even if SetLogin runs meanwhile.
    return login;
}

}  // namespace cr::hub
