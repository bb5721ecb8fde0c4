#include "hub/Hub.h"

#include "hub/ClientVersion.h"
#include "log/Log.h"
#include "log/Metrics.h"
#include "store/Store.h"

namespace cr::hub {
namespace {

// Adapts a handler taking one record to the method table's untyped call.
template <class Record, class Handler>
std::function<bool(HubClient&, const Json&)> Bind(Handler handler) {
    return [handler](HubClient& client, const Json& arguments) {
        auto parsed = Record::FromJson(arguments.at(0));
        if (!parsed) {
            Log::Info("arguments refused on " + client.ConnectionId() + ": " + parsed.error);
            return false;
        }
        handler(client, *parsed.value);
        return true;
    };
}

}  // namespace

Hub::Hub(Dependencies dependencies)
    : deps_(dependencies),
      users_(deps_.store, deps_.badges),
      accounts_({deps_.store, deps_.hasher, deps_.mailer, deps_.online, users_, deps_.settings,
                 deps_.sharedCounts}),
      progress_(deps_.store, deps_.badges, users_, deps_.online, deps_.settings),
      chat_({deps_.store, accounts_, deps_.online, users_, deps_.settings}) {
    auto* accounts = &accounts_;
    methods_ = {
        {"OnConnected", 1, Lane::Inline,
         [this](HubClient& client, const Json& arguments) {
             WireText version;
             if (!ReadValue(arguments.at(0), version)) return false;
             OnConnected(client, version);
             return true;
         }},
        {"Registration", 1, Lane::Heavy,
         Bind<UserRegistration>([accounts](HubClient& c, const UserRegistration& r) {
             accounts->Registration(c, r);
         })},
        {"Authorization", 1, Lane::Heavy,
         Bind<UserAuthorization>([accounts](HubClient& c, const UserAuthorization& r) {
             accounts->Authorization(c, r);
         })},
        {"EmailConfirmation", 1, Lane::Heavy,
         Bind<EmailConfirmation>([accounts](HubClient& c, const EmailConfirmation& r) {
             accounts->EmailConfirmation(c, r);
         })},
        {"ResendingTheEmail", 1, Lane::Heavy,
         Bind<UserAuthorization>([accounts](HubClient& c, const UserAuthorization& r) {
             accounts->ResendingTheEmail(c, r);
         })},
        {"UpdateInfo", 1, Lane::Inline,
         Bind<Update>([this](HubClient& c, const Update& u) { progress_.UpdateInfo(c, u); })},
        {"SendMessage", 1, Lane::Inline,
         Bind<Chat>([this](HubClient& c, const Chat& m) { chat_.SendMessage(c, m); })},
        {"UserChatBan", 1, Lane::Heavy,
         Bind<BanChat>([this](HubClient& c, const BanChat& b) { chat_.UserChatBan(c, b); })},
    };
}

const Hub::Method* Hub::Find(const std::string& name) const {
    for (const auto& method : methods_) {
        if (method.name == name) return &method;
    }
    return nullptr;
}

bool Hub::Invoke(const Method& method, HubClient& client, const Json& arguments) const {
    try {
        return method.call(client, arguments);
    } catch (const StoreUnavailable&) {
        // The store has said so in the log already.
        ++Metrics::Node().failedInvocations;
        return true;
    } catch (const std::exception& e) {
        // A damaged store or a full disk fails this request only; the hub goes on.
        ++Metrics::Node().failedInvocations;
        Log::Error(method.name + " failed on " + client.ConnectionId() + ": " + e.what());
        return true;
    }
}

void Hub::OnConnected(HubClient& client, const WireText& version) const {
    const std::string& minimum = deps_.settings.minVersion;
    if (minimum.empty() || !ClientVersion::Older(version.value_or(""), minimum)) return;
    Log::Info("client version \"" + version.value_or("") + "\" below " + minimum + " on " +
              client.ConnectionId() + ": told to update");
    client.Send("Disconnect", Json::array({deps_.settings.updateNotice}));
    client.Close("Client version is no longer supported.");
}

}  // namespace cr::hub
