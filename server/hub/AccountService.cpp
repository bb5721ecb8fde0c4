/*
 * Runs the account requests of a connection against the store. Registration checks the form,
 * creates the account, mails a code and logs the connection in. The other requests pass through
 * CheckCredentials, where one password field may hold either the password or a session credential
 * from an earlier reply. Verify adds a login to that check, so confirming and resending also log
 * the connection in, while Authenticate only checks. Code hashes and attempt counts live in the
 * store, and the two throttles keep the failed logins.
 */
#include "hub/AccountService.h"

#include "auth/Secrets.h"
#include "hub/AccountRules.h"
#include "log/Log.h"
#include "online/models/ReplyCodes.h"

namespace cr::hub {
namespace {

namespace registration = reply_codes::registration;
namespace authorization = reply_codes::authorization;
namespace confirmation = reply_codes::confirmation;
namespace resending = reply_codes::resending;

std::string TextOf(const WireText& text) {
    return text.value_or(std::string());
}

}  // namespace

AccountService::AccountService(Dependencies dependencies)
    : deps_(dependencies),
      settings_(dependencies.settings),
      codeKey_(settings_.codeKey.empty() ? Secrets::NewKey() : settings_.codeKey),
      perAccount_(settings_.failuresPerAccount, settings_.failureWindow),
      perAddress_(settings_.failuresPerAddress, settings_.failureWindow) {
    // The two names keep account ids and remote addresses apart in the shared counts. The pointer
    // is null unless the caller sets it.
    perAccount_.Share(dependencies.sharedCounts, "account", codeKey_);
    perAddress_.Share(dependencies.sharedCounts, "address", codeKey_);
}

std::string AccountService::NewSession(int accountId) {
    std::string credential = Secrets::NewCredential();
    // The store gets only the hash. The plain credential exists in the return value alone, so the
    // caller has to pass it on to the client.
    deps_.store.AddSession(accountId, Secrets::CredentialHash(credential),
                           Now() + settings_.sessionLifetime);
    return credential;
}

void AccountService::LogIn(HubClient& client, int accountId, const std::string& credential) {
    client.SetLogin({accountId, credential});
    deps_.online.SetUser(&client, accountId);
}

// Makes a new code, mails it and then stores its hash with an expiry. The hash is bound to the
// account id, so the same number hashes differently for another account. lastResend is 0 for the
// mail sent at registration, which leaves the first resend free of the cool-down.
bool AccountService::SendCode(const AccountRow& account, std::int64_t lastResend) {
    const int code = Secrets::NewConfirmationCode();
    ConfirmationState state;
    state.codeHash = Secrets::CodeHash(codeKey_, account.id, code);
    state.expires = Now() + settings_.codeLifetime;
    state.lastResend = lastResend;
    // Mail goes first: if it fails, the stored state is untouched, so a code mailed earlier keeps
    // working and no cool-down starts.
    if (!deps_.mailer.Send(ConfirmationMail(account.mail, account.nicename, code))) {
        return false;
    }
    // Replaces the whole state, so wrong attempts counted against the previous code are not
    // carried over.
    deps_.store.SetConfirmation(account.id, state);
    return true;
}

void AccountService::Registration(HubClient& client, const UserRegistration& request) {
    auto refuse = [&](int code, const char* why) {
        Log::Info("registration refused on " + client.ConnectionId() + ": " + why);
        client.Send("ErrorRegistration", Json::array({code}));
    };
    std::string mail = AccountRules::Trim(TextOf(request.Mail));
    // Unlike the address and the nickname, the password is not trimmed: its spaces are part of it
    // and count towards the minimum length.
    std::string password = TextOf(request.Password);
    std::string nicename = AccountRules::Trim(TextOf(request.Nicename));
    if (mail.empty()) return refuse(registration::kBadMail, "no address");
    if (!AccountRules::ValidMail(mail)) return refuse(registration::kMalformedMail, "bad address");
    if (AccountRules::Length(password) < AccountRules::kMinPassword) {
        return refuse(registration::kShortPassword, "short password");
    }
    // A missing repeat is refused like a differing one.
    if (!request.Password2 || !Secrets::Equal(password, *request.Password2)) {
        return refuse(registration::kPasswordsDiffer, "passwords differ");
    }
    if (!AccountRules::ValidNicename(nicename)) {
        return refuse(registration::kNicenameRefused, "nickname not allowed");
    }
    // From here on the normalised address is used for the lookup and the new row. The nickname is
    // stored as typed, next to the key that decides whether it is taken.
    mail = AccountRules::NormaliseMail(mail);
    std::string nicenameKey = AccountRules::NicenameKey(nicename);
    // Cheap checks first, so a taken address costs no hash.
    if (deps_.store.FindByMail(mail)) return refuse(registration::kMailTaken, "address taken");
    if (deps_.store.NicenameTaken(nicenameKey)) {
        return refuse(registration::kNicenameRefused, "nickname taken");
    }
    std::string hash = deps_.hasher.Hash(password);
    if (hash.empty()) {
        Log::Error("password hash failed (out of memory?)");
        // The game is given the short-password code here; only the log tells the real cause.
        return refuse(registration::kShortPassword, "hash failed");
    }
    int id = 0;
    Store::NewAccount account{mail,
                              nicename,
                              nicenameKey,
                              hash,
                              deps_.users.DefaultBadge(BadgeKind::Pin),
                              deps_.users.DefaultBadge(BadgeKind::Stripe)};
    // The lookups above can be outdated by now, since another registration may take the address or
    // nickname while the password is being hashed. The outcome of the insert is what decides.
    switch (deps_.store.CreateAccount(account, id)) {
        case Store::CreateOutcome::MailTaken:
            return refuse(registration::kMailTaken, "address taken");
        case Store::CreateOutcome::NicenameTaken:
            return refuse(registration::kNicenameRefused, "nickname taken");
        case Store::CreateOutcome::Created:
            break;
    }
    auto created = deps_.store.FindById(id);
    if (!created) throw StoreError("new account vanished");
    // A failed mail does not undo the registration: the account exists and the player is logged
    // in, and can ask for another code through ResendingTheEmail.
    if (!SendCode(*created, 0))
        Log::Warn("confirmation mail for account " + std::to_string(id) + " not sent");
    std::string credential = NewSession(id);
    LogIn(client, id, credential);
    Log::Info("account " + std::to_string(id) + " registered on " + client.ConnectionId());
    client.SendWritten(deps_.users.Invocation("SuccessfulRegistration", *created, credential,
                                              client.ConnectionId()));
}

// Returns the account, or nothing with refusal set. viaSession is written only when the address
// belongs to an account, so callers start it at false.
std::optional<AccountRow> AccountService::CheckCredentials(HubClient& client,
                                                           const IUserAuthorization& credentials,
                                                           Refusal& refusal, bool& viaSession) {
    std::string mail = AccountRules::Trim(TextOf(credentials.Mail));
    std::string password = TextOf(credentials.Password);
    if (!AccountRules::ValidMail(mail)) {
        refusal = Refusal::MalformedMail;
        return std::nullopt;
    }
    const std::string& address = client.RemoteAddress();
    std::int64_t now = Now();
    auto account = deps_.store.FindByMail(AccountRules::NormaliseMail(mail));
    // A live session credential is checked first and outside the limits: they count password
    // guesses, and a stranger's guesses must not lock the player out of their own session.
    if (account) {
        // The credential must belong to the account of the given address; one of another account
        // falls through and is tried as a password.
        auto owner = deps_.store.SessionOwner(Secrets::CredentialHash(password), now);
        viaSession = owner && *owner == account->id;
        if (viaSession) return account;
    }
    // Tested before the missing account is reported, so a throttled address gets the same refusal
    // whether or not the account exists.
    if (!perAddress_.Allowed(address, now)) {
        refusal = Refusal::Throttled;
        return std::nullopt;
    }
    if (!account) {
        // There is no account to count against, so only the remote address is charged.
        perAddress_.Failed(address, now);
        refusal = Refusal::NoAccount;
        return std::nullopt;
    }
    std::string accountKey = std::to_string(account->id);
    if (!perAccount_.Allowed(accountKey, now)) {
        refusal = Refusal::Throttled;
        return std::nullopt;
    }
    // The costly hash comes after both limits, so a throttled request never reaches it. A wrong
    // password counts against both the account and the address.
    if (!deps_.hasher.Verify(account->passwordHash, password)) {
        perAccount_.Failed(accountKey, now);
        perAddress_.Failed(address, now);
        refusal = Refusal::WrongCredentials;
        return std::nullopt;
    }
    // Only the account's throttle hears of the success. Failures counted for the address stay, so
    // logging in to one account does not wipe out guesses made at others.
    perAccount_.Succeeded(accountKey);
    return account;
}

std::optional<AccountService::Verified> AccountService::Verify(
    HubClient& client, const IUserAuthorization& credentials, Refusal& refusal) {
    bool viaSession = false;
    auto account = CheckCredentials(client, credentials, refusal, viaSession);
    if (!account) return std::nullopt;
    // A session credential is handed back as it came; only a password login opens a new session.
    // Repeated requests with the same credential therefore add no rows.
    std::string credential = viaSession ? TextOf(credentials.Password) : NewSession(account->id);
    LogIn(client, account->id, credential);
    return Verified{std::move(*account), std::move(credential)};
}

std::optional<AccountRow> AccountService::Authenticate(HubClient& client,
                                                       const IUserAuthorization& credentials,
                                                       Refusal& refusal) {
    bool viaSession = false;
    return CheckCredentials(client, credentials, refusal, viaSession);
}

void AccountService::Authorization(HubClient& client, const UserAuthorization& request) {
    auto refuse = [&](int code, const char* why) {
        Log::Info("login refused on " + client.ConnectionId() + ": " + why);
        client.Send("ErrorAuthorization", Json::array({code}));
    };
    if (AccountRules::Trim(TextOf(request.Mail)).empty()) {
        return refuse(authorization::kBadMail, "no address");
    }
    // Session credentials arrive in the same field and must meet this length too.
    if (AccountRules::Length(TextOf(request.Password)) < AccountRules::kMinPassword) {
        return refuse(authorization::kBadPassword, "short password");
    }
    // Read only when Verify returns nothing, and each such path has set it.
    Refusal refusal{};
    auto verified = Verify(client, request, refusal);
    if (!verified) {
        switch (refusal) {
            case Refusal::MalformedMail:
                return refuse(authorization::kBadMail, "bad address");
            case Refusal::NoAccount:
                return refuse(authorization::kNoAccount, "no such account");
            case Refusal::WrongCredentials:
                return refuse(authorization::kWrongPassword, "wrong password");
            case Refusal::Throttled:
                // Told apart from a wrong password in the log only.
                return refuse(authorization::kWrongPassword, "too many failed logins");
        }
    }
    Log::Info("account " + std::to_string(verified->account.id) + " logged in on " +
              client.ConnectionId());
    client.SendWritten(deps_.users.Invocation("SuccessfulAuthorization", verified->account,
                                              verified->credential, client.ConnectionId()));
}

void AccountService::EmailConfirmation(HubClient& client, const cr::EmailConfirmation& request) {
    auto refuse = [&](int code, const char* why) {
        Log::Info("confirmation refused on " + client.ConnectionId() + ": " + why);
        client.Send("ErrorEmailConfirmatione", Json::array({code}));
    };
    Refusal refusal{};
    auto verified = Verify(client, request, refusal);
    if (!verified) return refuse(confirmation::kNoAccount, "credentials not accepted");
    AccountRow& account = verified->account;
    // An account already confirmed skips the code check and gets the success reply again, whatever
    // code was sent.
    if (!account.confirmed) {
        ConfirmationState state = deps_.store.Confirmation(account.id);
        // The code still counts in the very second it expires. With codeAttempts at 3, three wrong
        // codes raise the counter to 3, and a fourth try is refused here even if its code is
        // right.
        if (state.codeHash.empty() || Now() > state.expires ||
            state.wrongAttempts >= settings_.codeAttempts) {
            return refuse(confirmation::kWrongCode, "no live code");
        }
        if (!Secrets::Equal(Secrets::CodeHash(codeKey_, account.id, request.Kod), state.codeHash)) {
            ++state.wrongAttempts;
            // Stored at once, so the count holds across reconnects.
            deps_.store.SetConfirmation(account.id, state);
            return refuse(confirmation::kWrongCode, "wrong code");
        }
        deps_.store.MarkConfirmed(account.id);
        // The reply is built from this copy, which was read before the store was changed.
        account.confirmed = true;
        Log::Info("account " + std::to_string(account.id) + " confirmed its address");
    }
    client.SendWritten(deps_.users.Invocation("SuccessfulEmailConfirmatione", account,
                                              verified->credential, client.ConnectionId()));
}

void AccountService::ResendingTheEmail(HubClient& client, const UserAuthorization& request) {
    auto refuse = [&](int code, const char* why) {
        Log::Info("resend refused on " + client.ConnectionId() + ": " + why);
        client.Send("ErrorResendingTheEmail", Json::array({code}));
    };
    Refusal refusal{};
    auto verified = Verify(client, request, refusal);
    if (!verified) {
        if (refusal == Refusal::NoAccount) return refuse(resending::kNoAccount, "no such account");
        return refuse(resending::kRefused, "credentials not accepted");
    }
    const AccountRow& account = verified->account;
    if (account.confirmed) return refuse(resending::kUndeliverable, "address already confirmed");
    std::int64_t now = Now();
    ConfirmationState state = deps_.store.Confirmation(account.id);
    // With a cool-down of 60 and a last resend at 1000, a request at 1059 is refused and one at
    // 1060 goes through. Zero means no resend has happened yet.
    if (state.lastResend != 0 && now - state.lastResend < settings_.resendCooldown) {
        return refuse(resending::kRefused, "cool-down still running");
    }
    if (!SendCode(account, now)) return refuse(resending::kUndeliverable, "mail not sent");
    client.Send("SuccessfulResendingTheEmail", Json::array());
}

}  // namespace cr::hub
