/*
 * Starts a hub, store and temporary directory for each test, removes them afterwards, and wraps
 * the client calls that tests begin with. SetUp fills options_, lets the derived fixture change
 * them through Adjust, and only then starts the hub; RestartHub builds its successor from the same
 * options. Register and Login send an invocation and block until the matching reply arrives. The
 * mail helpers read the outbox directory themselves instead of asking the hub.
 */
#include "HubFixture.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

namespace cr::hub::test {
namespace fs = std::filesystem;
namespace {

// Outbox mails for one address, oldest first.
std::vector<std::string> Mails(const fs::path& outbox, const std::string& mail) {
    // Named MILLIS-SEQUENCE.eml by the outbox, so the order is in the name.
    std::vector<std::pair<std::pair<long long, long long>, std::string>> found;
    // With an error code, an outbox that cannot be opened gives an empty range, hence no mails,
    // instead of an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(outbox, ec)) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("To: " + mail + "\r\n") == 0) {
            std::string name = entry.path().stem().string();
            auto dash = name.find('-');
            // Kept as numbers because text would sort 10 before 9.
            found.push_back({{std::stoll(name.substr(0, dash)), std::stoll(name.substr(dash + 1))},
                             text.str()});
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> texts;
    for (auto& item : found) texts.push_back(std::move(item.second));
    return texts;
}

}  // namespace

void HubFixture::SetUp() {
    dir_ = fs::temp_directory_path() /
           ("hub-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The skip returns from here with store_ and hub_ still null, so a derived SetUp must check
    // IsSkipped() before using them.
    if (auto why = TestStore::Unavailable()) GTEST_SKIP() << *why;
    // Port 0 lets the system choose a free port; clients must ask hub_->Port() for it, again after
    // a restart.
    options_.port = 0;
    options_.dataDir = dir_.string();
    store_ = std::make_unique<TestStore>(dir_);
    options_.store = store_->Url();
    options_.hashCost = PasswordHasher::Cost::Minimal;
    options_.networkThreads = 2;
    options_.settings.clock = [this] { return now_.load(); };
    Adjust(options_);
    hub_ = std::make_unique<HubService>(options_);
}

void HubFixture::RestartHub() {
    // The old hub must be gone before the new one opens the same store; assigning alone would
    // build the new one first.
    hub_.reset();
    hub_ = std::make_unique<HubService>(options_);
}

void HubFixture::TearDown() {
    // The hub goes before the store it uses, and the directory last.
    hub_.reset();
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::unique_ptr<HubTestClient> HubFixture::Connect(HubTestClient::Options options) {
    auto client = std::make_unique<HubTestClient>(hub_->Port(), options);
    if (options.handshake) {
        EXPECT_EQ(client->HandshakeReply(), "{}");
    }
    return client;
}

Json HubFixture::Register(HubTestClient& client, const std::string& mail,
                          const std::string& nicename, const std::string& password) {
    client.Send("Registration", Json::array({Json{{"Password2", password},
                                                  {"Nicename", nicename},
                                                  {"Mail", mail},
                                                  {"Password", password}}}));
    return client.Expect("SuccessfulRegistration")[0];
}

Json HubFixture::Login(HubTestClient& client, const std::string& mail,
                       const std::string& password) {
    client.Send("Authorization", Json::array({Json{{"Mail", mail}, {"Password", password}}}));
    return client.Expect("SuccessfulAuthorization")[0];
}

int HubFixture::LatestCode(const std::string& mail) const {
    auto mails = Mails(hub_->Options().outbox, mail);
    if (mails.empty()) return 0;
    std::smatch match;
    // A mail without six digits in a row also gives 0, and leading zeros are lost: 012345 returns
    // 12345.
    if (!std::regex_search(mails.back(), match, std::regex("([0-9]{6})"))) return 0;
    return std::stoi(match[1]);
}

int HubFixture::MailsFor(const std::string& mail) const {
    return static_cast<int>(Mails(hub_->Options().outbox, mail).size());
}

}  // namespace cr::hub::test
