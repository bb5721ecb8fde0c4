#pragma once

#include <optional>
#include <string>

#include "auth/LoginThrottle.h"
#include "auth/PasswordHasher.h"
#include "hub/HubClient.h"
#include "hub/HubSettings.h"
#include "hub/OnlineRegistry.h"
#include "hub/UserFactory.h"
#include "mail/Mailer.h"
#include "online/models/EmailConfirmation.h"
#include "online/models/UserAuthorization.h"
#include "online/models/UserRegistration.h"

namespace cr::hub {

// Registration, login, e-mail confirmation and resending of the code mail. Each request gets
// exactly one reply, with a code the game knows. These methods hash or verify passwords, so
// the hub runs them off its network threads.
class AccountService {
public:
    struct Dependencies {
        Store& store;
        PasswordHasher& hasher;
        Mailer& mailer;
        OnlineRegistry& online;
        const UserFactory& users;
        const HubSettings& settings;
        SharedCounts* sharedCounts = nullptr;  // the failed logins of every node
    };

    explicit AccountService(Dependencies dependencies);

    void Registration(HubClient& client, const UserRegistration& request);
    void Authorization(HubClient& client, const UserAuthorization& request);
    void EmailConfirmation(HubClient& client, const cr::EmailConfirmation& request);
    void ResendingTheEmail(HubClient& client, const UserAuthorization& request);

    enum class Refusal { MalformedMail, NoAccount, WrongCredentials, Throttled };
    struct Verified {
        AccountRow account;
        std::string credential;
    };
    // Checks an address and a password or live session credential against the account, with
    // the failed-login limits. On success the connection is logged in as that account.
    std::optional<Verified> Verify(HubClient& client, const IUserAuthorization& credentials,
                                   Refusal& refusal);
    // The same checks and limits for a request that acts as the connection's own player (a
    // moderator's ban): the connection's login and sessions stay as they are.
    std::optional<AccountRow> Authenticate(HubClient& client, const IUserAuthorization& credentials,
                                           Refusal& refusal);

private:
    std::optional<AccountRow> CheckCredentials(HubClient& client,
                                               const IUserAuthorization& credentials,
                                               Refusal& refusal, bool& viaSession);
    std::int64_t Now() const { return settings_.clock(); }
    std::string NewSession(int accountId);
    void LogIn(HubClient& client, int accountId, const std::string& credential);
    bool SendCode(const AccountRow& account, std::int64_t lastResend);

    Dependencies deps_;
    const HubSettings& settings_;
    const std::string codeKey_;
    LoginThrottle perAccount_;
    LoginThrottle perAddress_;
};

}  // namespace cr::hub
