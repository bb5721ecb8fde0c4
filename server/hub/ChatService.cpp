/*
 * Checks chat lines and moderators' bans against the store and delivers the results through the
 * online registry. SendMessage tests the login on the calling thread and queues the line; on the
 * worker, Answer reads the account and applies the ban, the text rules and the flood limit in that
 * order. It sends nothing itself but returns a closure, which finish passes on to the connection.
 * UserChatBan runs directly on its caller's thread and writes the blocking time that Answer reads
 * for the next line.
 */
#include "hub/ChatService.h"

#include "hub/ChatRules.h"
#include "log/Log.h"
#include "log/Metrics.h"

namespace cr::hub {
namespace {

// The game appends " секунд!" to these: each ends in the seconds left to wait.
std::string Refusal(ChatRules::Verdict verdict) {
    switch (verdict) {
        case ChatRules::Verdict::TooShort:
            return "Сообщение слишком короткое. Следующее можно отправить через 0";
        case ChatRules::Verdict::TooLong:
            return "Сообщение длиннее " + std::to_string(ChatRules::kMaxCharacters) +
                   " символов. Следующее можно отправить через 0";
        case ChatRules::Verdict::Markup:
            return "В сообщении есть недопустимые знаки или теги. Следующее можно отправить "
                   "через 0";
        case ChatRules::Verdict::Accepted:
            break;
    }
    // Reached for Accepted only, which Answer does not pass in.
    return {};
}

}  // namespace

ChatService::ChatService(Dependencies dependencies) : deps_(dependencies) {}

std::int64_t ChatService::FloodWait(int accountId, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // An account without an entry is let through, and the time of this message is stored by the
    // same call.
    auto [it, first] = lastMessage_.try_emplace(accountId, now);
    if (!first) {
        // With an interval of 5 and a last message at 100, a try at 103 gives 100 + 5 - 103 = 2
        // seconds. The stored time stays at 100, so trying too early does not lengthen the wait.
        std::int64_t wait = it->second + deps_.settings.chatInterval - now;
        if (wait > 0) return wait;
        it->second = now;
    }
    // Forget the quiet writers now and then, so the table stays the size of the active ones.
    if (lastMessage_.size() > 4096) {
        // These entries would let their account write anyway, so dropping them changes no answer.
        // Younger ones must stay.
        std::erase_if(lastMessage_, [&](const auto& entry) {
            return now - entry.second >= deps_.settings.chatInterval;
        });
    }
    return 0;
}

Chat ChatService::Record(const AccountRow& account, std::string text) const {
    const User sender = deps_.users.Build(account, std::string(), std::string());
    Chat chat = Chat::Of(sender, sender);
    chat.Messages = std::move(text);
    return chat;
}

void ChatService::SendMessage(HubClient& client, const Chat& chat, const Finish& finish) {
    auto login = client.LoginAs(chat.Id, "chat message");
    if (!login) return finish(nullptr);
    // The job keeps copies of the account id, the text and finish, because the request may be gone
    // when it runs. The client is held by reference and must live until finish has been called.
    worker_.Add([this, &client, accountId = login->userId,
                 text = chat.Messages.value_or(std::string()), finish] {
        // Stays empty if Answer throws, so finish is still called and the sender's call completes
        // without a message.
        std::function<void()> answer;
        try {
            answer = Answer(client, accountId, text);
        } catch (const StoreUnavailable&) {
            // The store has said so in the log already.
            ++Metrics::Node().failedInvocations;
        } catch (const std::exception& e) {
            ++Metrics::Node().failedInvocations;
            Log::Error("chat message of account " + std::to_string(accountId) +
                       " failed: " + e.what());
        }
        finish(std::move(answer));
    });
}

std::function<void()> ChatService::Answer(HubClient& client, int accountId,
                                          const std::string& text) {
    // Read anew for each line, so a ban or a changed profile takes effect with the next message.
    auto account = deps_.store.FindById(accountId);
    if (!account) return nullptr;
    auto refuse = [&](const std::string& refusal, const char* why) -> std::function<void()> {
        Log::Info("chat message of account " + std::to_string(account->id) + " refused: " + why);
        // The connection waits for its answer, so it outlives it.
        return [&client, arguments = Json::array({refusal})] {
            client.Send("ErrorSendMessage", arguments);
        };
    };
    const std::int64_t now = deps_.settings.clock();
    // The blocking time is the first second in which writing is allowed again: blocked until 1000,
    // a line at 940 is told 60 and a line at 1000 passes.
    if (account->chatBlocking > now) {
        return refuse("Вы заблокированы в чате. Писать можно будет через " +
                          std::to_string(account->chatBlocking - now),
                      "banned");
    }
    if (auto verdict = ChatRules::Check(text); verdict != ChatRules::Verdict::Accepted) {
        return refuse(Refusal(verdict), "not allowed");
    }
    // Comes last because it records the message: a line refused for a ban or for its text does not
    // start the interval.
    if (std::int64_t wait = FloodWait(account->id, now); wait > 0) {
        return refuse("Слишком много сообщений подряд. Следующее можно отправить через " +
                          std::to_string(wait),
                      "too often");
    }
    // Each session queue is bounded: a reader that cannot keep up is dropped, not buffered.
    // Sent from the sender's own thread, where its own copy goes in line before the completion.
    return [this, arguments = Json::array({Record(*account, text).ToJson()})] {
        // The record was built on the worker, so only the delivery is left to run here.
        deps_.online.ToPlayers("GetMessage", arguments);
    };
}

void ChatService::UserChatBan(HubClient& client, const BanChat& ban) {
    auto login = client.CurrentLogin();
    // A refused ban is only logged; the moderator's client is sent nothing.
    auto refuse = [&](const std::string& why) {
        Log::Info("chat ban refused on " + client.ConnectionId() + ": " + why);
    };
    if (!login) return refuse("not logged in");
    AccountService::Refusal refusal{};
    auto moderator = deps_.accounts.Authenticate(client, ban, refusal);
    if (!moderator) return refuse("credentials not accepted");
    // Valid credentials are not enough: they must be those of the account this connection is
    // logged in as.
    if (moderator->id != login->userId) return refuse("credentials of another account");
    if (!moderator->moderation)
        return refuse("account " + std::to_string(moderator->id) + " is not a moderator");
    // The lower bound also rules out lifting a ban with a zero or negative time.
    if (ban.SecondsBan <= 0 || ban.SecondsBan > ChatRules::kMaxBanSeconds) {
        return refuse("ban of " + std::to_string(ban.SecondsBan) + " s");
    }
    if (ban.UserBanId == moderator->id) return refuse("a moderator cannot ban themselves");
    auto target = deps_.store.FindById(ban.UserBanId);
    if (!target) return refuse("no user " + std::to_string(ban.UserBanId));

    // Counted from now, not from the end of a ban that may still be running.
    deps_.store.SetChatBlocking(target->id, deps_.settings.clock() + ban.SecondsBan);
    Log::Info("account " + std::to_string(moderator->id) + " banned account " +
              std::to_string(target->id) + " from the chat for " + std::to_string(ban.SecondsBan) +
              " s");
    const Json notice = Json::array(
        {"Модератор заблокировал вас в чате на " + std::to_string(ban.SecondsBan) + " секунд."});
    deps_.online.ToUser(target->id, "UserChatBan", notice);
}

}  // namespace cr::hub
