// A chat line is checked against the store and answered from the chat's worker: the thread that
// hands it in (a network thread in the hub) never waits on the store, and lines keep their order.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "TestStore.h"
#include "WatchedStore.h"
#include "auth/PasswordHasher.h"
#include "badges/BadgeBook.h"
#include "hub/Hub.h"
#include "mail/OutboxMailer.h"
#include "store/OpenStore.h"

namespace cr::hub::test {
namespace {

namespace fs = std::filesystem;

// What a connection was sent, in order: "target: first argument" for each.
class ChatClient : public HubClient {
public:
    void Send(const std::string& target, Json arguments) override {
        std::lock_guard lock(mutex_);
        got_.push_back(target + ": " + arguments[0].dump());
    }
    void SendRecord(SharedRecord record) override {
        // A shared record is the whole wire text up to its 0x1e separator, which a JSON parser
        // would not take. Cutting there leaves the invocation, and Send keeps it in the same form
        // as a direct call, so a test need not know which way a message came.
        const Json invocation = Json::parse(record->substr(0, record->find('\x1e')));
        Send(invocation["target"], invocation["arguments"]);
    }
    void Close(const std::string&) override {}
    const std::string& ConnectionId() const override { return id_; }
    const std::string& RemoteAddress() const override { return id_; }
    // Copies the list under the lock, since the chat's worker may be sending while the test reads.
    std::vector<std::string> Got() {
        std::lock_guard lock(mutex_);
        return got_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> got_;
    std::string id_ = "chat-test";
};

class ChatWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip returns from SetUp, but TearDown still runs; its resets then act on null pointers
        // and do nothing.
        if (auto why = TestStore::Unavailable()) GTEST_SKIP() << *why;
        dir_ = fs::path(testing::TempDir()) /
               ("chat-worker-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        testStore_ = std::make_unique<TestStore>(dir_);
        // The wrapper stands between the hub and the real store to tell which thread called it.
        store_ = std::make_unique<WatchedStore>(OpenStore(testStore_->Url()));
        mailer_ = std::make_unique<OutboxMailer>(dir_ / "outbox");
        hub_ = std::make_unique<Hub>(
            Hub::Dependencies{*store_, hasher_, *mailer_, book_, online_, settings_});
        for (auto* player : {&anna_, &boris_}) {
            const std::string name = player == &anna_ ? "Anna" : "Boris";
            int id = 0;
            ASSERT_EQ(store_->CreateAccount({name + "@example.com", name, name, "hash", 0, 0}, id),
                      Store::CreateOutcome::Created);
            *player = std::make_shared<ChatClient>();
            (*player)->SetLogin({id, "credential"});
            // Both steps are needed for a player without a network: the registry must hold the
            // connection and know whose it is.
            online_.Add(*player);
            online_.SetUser(player->get(), id);
        }
    }
    void TearDown() override {
        // The hub goes first because its worker uses the store, then the store before the database
        // under it, and the directory last.
        hub_.reset();
        store_.reset();
        testStore_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Hands the line in as a connection does; its answer is kept for the connection's thread.
    void Say(ChatClient& client, const std::string& text) {
        Chat chat;
        chat.Id = client.CurrentLogin()->userId;
        chat.Messages = text;
        ASSERT_TRUE(hub_->Invoke(*hub_->Find("SendMessage"), client, Json::array({chat.ToJson()}),
                                 [this](std::function<void()> answer) {
                                     // The answer may be handed over on the worker's thread while
                                     // this thread adds or reads, hence the lock.
                                     std::lock_guard lock(mutex_);
                                     answers_.push_back(std::move(answer));
                                 }));
    }
    // Waits for every answer and runs them in the order they came, as the strands would.
    std::size_t Answer() {
        // Settling comes before the lock: the worker takes the same mutex to hand over an answer,
        // so waiting with it held could hang.
        hub_->Settle();
        std::lock_guard lock(mutex_);
        for (const auto& answer : answers_) {
            if (answer) answer();
        }
        // Counts empty answers too, so three lines give 3 even if one of them left nothing to run.
        return answers_.size();
    }

    fs::path dir_;
    std::unique_ptr<TestStore> testStore_;
    std::unique_ptr<WatchedStore> store_;
    PasswordHasher hasher_{PasswordHasher::Cost::Minimal, 1};
    std::unique_ptr<OutboxMailer> mailer_;
    const BadgeBook book_ = BadgeBook::Load(std::string(CASEROLL_CONTENT_DIR) + "/badges.json");
    OnlineRegistry online_;
    HubSettings settings_ = [] {
        HubSettings settings;
        // A clock that stands still keeps the ban below in force whatever the real date is.
        settings.clock = [] { return std::int64_t{1'800'000'000}; };
        // No pause is asked between lines; with the clock fixed, Anna's second line would
        // otherwise come too soon after her first.
        settings.chatInterval = 0;
        return settings;
    }();
    std::unique_ptr<Hub> hub_;
    std::shared_ptr<ChatClient> anna_, boris_;
    std::mutex mutex_;
    std::vector<std::function<void()>> answers_;
};

TEST_F(ChatWorkerTest, LinesAndRefusalsAreAnsweredInOrderWithoutTheAskingThreadOnTheStore) {
    // The ban ends 60 seconds after the fixture's clock, so it holds for the whole test.
    store_->SetChatBlocking(boris_->CurrentLogin()->userId, 1'800'000'060);
    // Watching starts after the fixture and the ban, which themselves use the store from this
    // thread.
    store_->Watch(std::this_thread::get_id());
    Say(*anna_, "first");
    // The refused line stands between two accepted ones, so Boris's list shows whether a refusal
    // keeps its place.
    Say(*boris_, "banned");
    Say(*anna_, "second");
    EXPECT_EQ(Answer(), 3u);
    EXPECT_FALSE(store_->CalledFromWatched()) << "the asking thread waited on the store";

    const auto anna = anna_->Got();
    const auto boris = boris_->Got();
    // Two and not three: the refusal went to Boris alone.
    ASSERT_EQ(anna.size(), 2u);
    EXPECT_NE(anna[0].find(R"("Messages":"first")"), std::string::npos) << anna[0];
    // Say fills in just the id and the text, so the name can only have come from the account.
    EXPECT_NE(anna[0].find(R"("Nicename":"Anna")"), std::string::npos) << "the store's profile";
    EXPECT_NE(anna[1].find(R"("Messages":"second")"), std::string::npos) << anna[1];
    ASSERT_EQ(boris.size(), 3u);
    EXPECT_EQ(boris[0], anna[0]);
    // A find from the back limited to position 0 tests for a prefix; what follows it in the
    // message is left open.
    EXPECT_EQ(boris[1].rfind("ErrorSendMessage: \"Вы заблокированы в чате", 0), 0u) << boris[1];
    EXPECT_EQ(boris[2], anna[1]);
}

}  // namespace
}  // namespace cr::hub::test
