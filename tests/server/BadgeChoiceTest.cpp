// A badge choice is written by the statistics writer, in its batch: the thread that asks (a
// network thread in the hub) never waits on the store.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <thread>

#include "TestStore.h"
#include "WatchedStore.h"
#include "badges/BadgeBook.h"
#include "hub/HubClient.h"
#include "hub/ProgressService.h"
#include "signalr/HubProtocol.h"
#include "store/OpenStore.h"

namespace cr::hub::test {
namespace {

namespace fs = std::filesystem;

// Keeps only the user from the latest UpdateInfo. The lock is there because a send may come from
// another thread than the one that reads LastUser.
class RecordingClient : public HubClient {
public:
    void Send(const std::string& target, Json arguments) override {
        std::lock_guard lock(mutex_);
        if (target == "UpdateInfo") lastUser_ = arguments[0];
    }
    // The record as the connection would write it.
    void SendRecord(SharedRecord record) override {
        std::string error;
        auto message =
            signalr::ParseMessage(std::string_view(*record).substr(0, record->size() - 1), error);
        ASSERT_TRUE(message) << error;
        Send(message->target, message->arguments);
    }
    void Close(const std::string&) override {}
    const std::string& ConnectionId() const override { return id_; }
    const std::string& RemoteAddress() const override { return id_; }
    Json LastUser() {
        std::lock_guard lock(mutex_);
        return lastUser_;
    }

private:
    std::mutex mutex_;
    Json lastUser_;
    std::string id_ = "badge-test";
};

class BadgeChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TearDown still runs after a skip; it then resets null pointers, which does nothing.
        if (auto why = TestStore::Unavailable()) GTEST_SKIP() << *why;
        dir_ = fs::path(testing::TempDir()) /
               ("badge-choice-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        testStore_ = std::make_unique<TestStore>(dir_);
        store_ = std::make_unique<WatchedStore>(OpenStore(testStore_->Url()));
        int id = 0;
        ASSERT_EQ(store_->CreateAccount({"pins@example.com", "Pins", "pins", "hash", 0, 0}, id),
                  Store::CreateOutcome::Created);
        client_.SetLogin({id, "credential"});
        users_ = std::make_unique<UserFactory>(*store_, book_);
        progress_ = std::make_unique<ProgressService>(*store_, book_, *users_, online_, settings_);
    }
    void TearDown() override {
        // Goes from user to used: the progress service refers to the user factory and the store,
        // and the store has the test database open.
        progress_.reset();
        users_.reset();
        store_.reset();
        testStore_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Reports as a connection does, and answers on the asking thread as its strand would.
    Json Report(EnumUpdate kind, int pin = 0) {
        // The reply may be handed over from the writer's thread, hence the mutex. Both locals are
        // captured by reference, so Settle must have let the writer finish before this method
        // returns.
        std::mutex mutex;
        std::function<void()> answer;
        progress_->UpdateInfo(client_, Update{client_.CurrentLogin()->userId, kind, pin, 0},
                              [&](std::function<void()> reply) {
                                  std::lock_guard lock(mutex);
                                  answer = std::move(reply);
                              });
        progress_->Settle();
        std::lock_guard lock(mutex);
        EXPECT_TRUE(answer) << "no answer";
        if (answer) answer();
        return client_.LastUser();
    }

    fs::path dir_;
    std::unique_ptr<TestStore> testStore_;
    std::unique_ptr<WatchedStore> store_;
    const BadgeBook book_ = BadgeBook::Load(std::string(CASEROLL_CONTENT_DIR) + "/badges.json");
    OnlineRegistry online_;
    HubSettings settings_ = [] {
        HubSettings settings;
        // A fixed time, so nothing in these tests depends on when they run.
        settings.clock = [] { return std::int64_t{1'800'000'000}; };
        return settings;
    }();
    RecordingClient client_;
    std::unique_ptr<UserFactory> users_;
    std::unique_ptr<ProgressService> progress_;
};

TEST_F(BadgeChoiceTest, TheChoiceIsCheckedAndWrittenOffTheAskingThread) {
    // Pin 1 opens at 10 cases.
    for (int i = 0; i < 10; ++i) Report(EnumUpdate::Case);
    // Set only after the ten case reports, so it covers the choices alone.
    store_->Watch(std::this_thread::get_id());
    // Pairs of the pin chosen and the pin then shown. Pin 1 is open and is taken; 2 and 99 are
    // refused and leave 1 in place; 0 takes the pin off; the last choice puts 1 back, which is the
    // value looked for in the store below.
    const std::pair<int, int> choices[] = {{1, 1}, {2, 1}, {99, 1}, {0, 0}, {1, 1}};
    for (const auto& [chosen, shown] : choices) {
        EXPECT_EQ(Report(EnumUpdate::Pin, chosen)["ActivePin"], shown) << "chose " << chosen;
    }
    EXPECT_FALSE(store_->CalledFromWatched()) << "the asking thread waited on the store";
    // A default thread id matches no running thread, so the test's own read below is not watched.
    store_->Watch({});
    EXPECT_EQ(store_->FindById(client_.CurrentLogin()->userId)->activePin, 1) << "stored";
}

}  // namespace
}  // namespace cr::hub::test
