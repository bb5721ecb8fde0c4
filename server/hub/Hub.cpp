/*
 * Maps the method names a client may call to handlers, each with its argument count and the lane
 * it belongs to. A caller looks a method up with Find and runs it through one of the two Invoke
 * overloads. Bind turns the JSON argument into a record before the service sees it. Failures end
 * inside Invoke, so one bad request does not reach the caller as an exception.
 */
#include "hub/Hub.h"

#include <atomic>
#include <memory>
#include <type_traits>

#include "hub/ClientVersion.h"
#include "log/Log.h"
#include "log/Metrics.h"
#include "store/Store.h"

namespace cr::hub {
namespace {

// Adapts a handler taking one record (and the finish, on the committed lane) to the method
// table's untyped call.
template <class Record, class Handler>
std::function<bool(HubClient&, const Json&, const Hub::Finish&)> Bind(Handler handler) {
    // False means the argument did not parse and the handler never ran. Whatever the handler
    // itself refuses still counts as a handled call and gives true.
    return [handler](HubClient& client, const Json& arguments, const Hub::Finish& finish) {
        auto parsed = Record::FromJson(arguments.at(0));
        if (!parsed) {
            Log::Info("arguments refused on " + client.ConnectionId() + ": " + parsed.error);
            return false;
        }
        // The handler's own signature decides: one that accepts a Finish gets it and must see that
        // it is called, the others are over when they return.
        if constexpr (std::is_invocable_v<Handler, HubClient&, const Record&, const Hub::Finish&>) {
            handler(client, *parsed.value, finish);
        } else {
            handler(client, *parsed.value);
        }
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
    // The account methods and UserChatBan may hash a password and are marked Heavy. UpdateInfo and
    // SendMessage are Committed, as they end through finish, possibly after the call has returned.
    methods_ = {
        {"OnConnected", 1, Lane::Inline,
         [this](HubClient& client, const Json& arguments, const Finish&) {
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
        {"UpdateInfo", 1, Lane::Committed,
         Bind<Update>([this](HubClient& c, const Update& u, const Finish& finish) {
             progress_.UpdateInfo(c, u, finish);
         })},
        {"SendMessage", 1, Lane::Committed,
         Bind<Chat>([this](HubClient& c, const Chat& m, const Finish& finish) {
             chat_.SendMessage(c, m, finish);
         })},
        {"UserChatBan", 1, Lane::Heavy,
         Bind<BanChat>([this](HubClient& c, const BanChat& b) { chat_.UserChatBan(c, b); })},
    };
}

// The result points into methods_, so it is valid only while that table is unchanged. An unknown
// name gives null.
const Hub::Method* Hub::Find(const std::string& name) const {
    for (const auto& method : methods_) {
        if (method.name == name) return &method;
    }
    return nullptr;
}

bool Hub::Invoke(const Method& method, HubClient& client, const Json& arguments) const {
    try {
        // No finish is passed, so this overload suits only handlers that ignore it;
        // ChatService::SendMessage, for one, calls it without testing.
        return method.call(client, arguments, nullptr);
    } catch (const StoreUnavailable&) {
        // The store has said so in the log already.
        ++Metrics::Node().failedInvocations;
        // True although the call failed: false is kept for refused arguments.
        return true;
    } catch (const std::exception& e) {
        // A damaged store or a full disk fails this request only; the hub goes on.
        ++Metrics::Node().failedInvocations;
        Log::Error(method.name + " failed on " + client.ConnectionId() + ": " + e.what());
        return true;
    }
}

bool Hub::Invoke(const Method& method, HubClient& client, const Json& arguments,
                 Finish finish) const {
    // Whatever fails, the connection hears once that the call is over, and an answer that
    // throws is logged like a call that does.
    auto once = std::make_shared<std::atomic<bool>>(false);
    auto finishOnce = [once, finish = std::move(finish),
                       name = method.name](std::function<void()> answer) {
        // The flag is shared by all copies of this closure. If a handler queues a job and then
        // throws, both the job and the catch below may call it, and only the first gets through.
        if (once->exchange(true)) return;
        if (!answer) return finish(nullptr);
        // The answer runs later, outside the try below, so it needs its own catch.
        finish([name, answer = std::move(answer)] {
            try {
                answer();
            } catch (const std::exception& e) {
                Log::Error(name + " failed: " + e.what());
            }
        });
    };
    try {
        // When the arguments are refused this returns false without finishOnce having been called,
        // so the caller has to end that call itself.
        return method.call(client, arguments, finishOnce);
    } catch (const StoreUnavailable&) {
        finishOnce(nullptr);
        return true;
    } catch (const std::exception& e) {
        Log::Error(method.name + " failed on " + client.ConnectionId() + ": " + e.what());
        finishOnce(nullptr);
        return true;
    }
}

// Waits for progress and then for chat; lines handed to the chat meanwhile are covered by the
// second wait.
void Hub::Settle() const {
    progress_.Settle();
    chat_.Settle();
}

void Hub::OnConnected(HubClient& client, const WireText& version) const {
    const std::string& minimum = deps_.settings.minVersion;
    // An empty minimum switches the check off. A client that sends no version is compared as an
    // empty string, which does not read as a number and so counts as older.
    if (minimum.empty() || !ClientVersion::Older(version.value_or(""), minimum)) return;
    Log::Info("client version \"" + version.value_or("") + "\" below " + minimum + " on " +
              client.ConnectionId() + ": told to update");
    // The notice is sent before the close, so the player can be told why the connection ends.
    client.Send("Disconnect", Json::array({deps_.settings.updateNotice}));
    client.Close("Client version is no longer supported.");
}

}  // namespace cr::hub
