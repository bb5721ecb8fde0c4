// Two hubs on one store joined by a real Redis: what one node sends to players reaches the
// players of the other, and a Redis outage leaves each node serving its own.
#include <fstream>
#include <set>
#include <thread>

#include "HubFixture.h"
#include "RedisServer.h"
#include "app/DisconnectCommand.h"
#include "app/ModeratorCommand.h"
#include "online/models/ReplyCodes.h"

namespace cr::hub::test {
namespace {

namespace fs = std::filesystem;

// Node A is the fixture's hub; node B a second hub on the same store and backplane. Anna and
// Alex are on A, Boris on B.
class ClusterTest : public HubFixture {
protected:
    void SetUp() override {
        // This check gives a plain string, empty when Redis can be started, unlike the optional
        // one of some other fixtures.
        if (auto why = RedisServer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
        redisDir_ = fs::temp_directory_path() /
                    ("redis-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(redisDir_);
        // Redis must run before the fixture's SetUp, which builds the first hub from options that
        // Adjust fills with this server's address.
        redis_ = std::make_unique<RedisServer>(redisDir_);
        HubFixture::SetUp();
        // A skip inside the base SetUp returns from that function alone, so it has to be looked
        // for here before its hub is used.
        if (IsSkipped()) return;
        // The same options give node B the same store, Redis and cluster secret as node A.
        nodeB_ = std::make_unique<HubService>(options_);
        // Players join once both nodes report healthy, so that no test begins with a node still
        // cut off from the other.
        WaitHealthy(true);
        anna_ = Connect();
        alex_ = Connect();
        boris_ = std::make_unique<HubTestClient>(nodeB_->Port());
        annaUser_ = Register(*anna_, "anna@example.com", "Anna");
        alexUser_ = Register(*alex_, "alex@example.com", "Alex");
        borisUser_ = Register(*boris_, "boris@example.com", "Boris");
    }
    void TearDown() override {
        // Clients go before the hubs they are connected to, and Redis after both hubs, so neither
        // node sees an outage while it shuts down.
        anna_.reset();
        alex_.reset();
        boris_.reset();
        nodeB_.reset();
        HubFixture::TearDown();
        redis_.reset();
        std::error_code ec;
        fs::remove_all(redisDir_, ec);
    }
    void Adjust(HubOptions& options) override {
        options.redis = redis_->Url();
        options.clusterSecretFile = (dir_ / "cluster-secret").string();
        // The temporary stream closes at the end of this statement, so the secret is fully on disk
        // before a hub reads it.
        std::ofstream(options.clusterSecretFile) << "a secret the nodes share, long enough\n";
    }

    // Until both nodes' /healthz says so.
    void WaitHealthy(bool healthy) {
        // A node answers 503 while it has lost Redis, though it still serves its own players. The
        // wait is 100 rounds of 50 ms, at least five seconds, before the test fails.
        const int wanted = healthy ? 200 : 503;
        for (int i = 0; i < 100; ++i) {
            // Both nodes must give the wanted status in the same round; one that turned earlier is
            // asked again.
            if (HttpStatus(hub_->Port(), "/healthz") == wanted &&
                HttpStatus(nodeB_->Port(), "/healthz") == wanted) {
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
        FAIL() << "the nodes did not become " << (healthy ? "healthy" : "unhealthy");
    }
    void Say(HubTestClient& client, const Json& user, const std::string& text) {
        now_ += 10;  // past the flood limit
        Json chat = user;
        // The line carries the profile from the registration reply, without the credentials.
        chat.erase("Mail");
        chat.erase("Password");
        chat["Messages"] = text;
        client.Send("SendMessage", Json::array({chat}));
    }
    // The reply body of a promo code attempt.
    static std::string Redeem(unsigned short port) {
        return RawHttp(port, "POST", "/kestrel/chekpromo.php",
                       {{"Content-Type", "application/x-www-form-urlencoded"}}, "promo_kod=GUESS")
            .body;
    }
    static std::string Line(HubTestClient& client) {
        // Takes the next chat line in the order of arrival, so a line that should not have come
        // shows up as a wrong text.
        return client.Expect("GetMessage")[0]["Messages"].get<std::string>();
    }

    fs::path redisDir_;
    std::unique_ptr<RedisServer> redis_;
    std::unique_ptr<HubService> nodeB_;
    std::unique_ptr<HubTestClient> anna_, alex_, boris_;
    Json annaUser_, alexUser_, borisUser_;
};

TEST_F(ClusterTest, AChatLineReachesThePlayersOfEveryNodeExactlyOnce) {
    Say(*anna_, annaUser_, "с узла A");
    Say(*boris_, borisUser_, "с узла B");
    for (auto* client : {anna_.get(), alex_.get(), boris_.get()}) {
        // Lines from two nodes may arrive in either order, hence a set. A line delivered twice in
        // place of the other would leave one element and fail the comparison; a third line is
        // caught by the quiet check.
        std::set<std::string> lines{Line(*client), Line(*client)};
        EXPECT_EQ(lines, (std::set<std::string>{"с узла A", "с узла B"}));
        EXPECT_TRUE(client->Quiet(300ms)) << "a line came twice";
    }
}

TEST_F(ClusterTest, AConnectionNegotiatedWithOneNodeOpensOnAnotherOnce) {
    for (const char* version : {"?negotiateVersion=1", ""}) {
        Json offer = NegotiateWith(hub_->Port(), std::string("/hub/negotiate") + version);
        // A version 0 offer has no token, and its connection id takes that role.
        const std::string token =
            offer.value("connectionToken", offer["connectionId"].get<std::string>());
        HubTestClient opened(nodeB_->Port(), {.negotiate = false, .id = token});
        EXPECT_EQ(opened.HandshakeReply(), "{}") << version;
        // The second try goes to the node that has just accepted the token, the first place where
        // its use must be known.
        EXPECT_THROW(HubTestClient(nodeB_->Port(), {.negotiate = false, .id = token}),
                     std::exception)
            << "a token opened a second connection";
        std::string forged = token;
        // Swaps the first character for one that surely differs, keeping the length. The changed
        // token is tried on the node that issued the real one.
        forged[0] = forged[0] == 'a' ? 'b' : 'a';
        EXPECT_THROW(HubTestClient(hub_->Port(), {.negotiate = false, .id = forged}),
                     std::exception)
            << "a changed token was taken";
    }
}

TEST_F(ClusterTest, StrayMessagesOnTheChannelAreIgnored) {
    // Each entry breaks the message form in another way: empty, no space after the node's name,
    // broken JSON, an array for the body, a number as target, no arguments, arguments that are an
    // object, and a user id given as text.
    for (const char* stray :
         {"", "no-space", "node {not json", "node []", "node {\"target\":1}",
          "node {\"target\":\"GetMessage\"}", "node {\"target\":\"GetMessage\",\"arguments\":{}}",
          "node {\"user\":\"1\",\"target\":\"X\",\"arguments\":[]}"}) {
        redis_->Publish("caseroll:hub", stray);
    }
    // A proper line sent afterwards shows that both nodes still listen. As it is the first chat
    // line Boris gets, and nothing follows, no stray reached him.
    Say(*anna_, annaUser_, "всё в порядке");
    EXPECT_EQ(Line(*boris_), "всё в порядке");
    EXPECT_TRUE(boris_->Quiet(200ms));
}

TEST_F(ClusterTest, ABanOnOneNodeNotifiesAndSilencesThePlayerOnAnother) {
    HubOptions command;
    command.store = options_.store;
    // The right is granted in the shared store while the hubs run, and Anna's ban request must
    // find it there without a new login.
    command.grantModerator.push_back("anna@example.com");
    ASSERT_EQ(RunModeratorCommand(command), 0);
    anna_->Send("UserChatBan", Json::array({Json{{"Mail", "anna@example.com"},
                                                 {"Password", annaUser_["Password"]},
                                                 {"UserBanId", borisUser_["Id"]},
                                                 {"SecondsBan", 120}}}));
    EXPECT_EQ(boris_->Expect("UserChatBan")[0], "Модератор заблокировал вас в чате на 120 секунд.");
    // Alex shares node A with the moderator, so a notice sent to everyone would show up here.
    EXPECT_TRUE(alex_->Quiet(200ms)) << "the notice went to someone else";
    // Boris writes through node B, which did not handle the ban. Say moves the clock by 10, well
    // within the 120 seconds.
    Say(*boris_, borisUser_, "за что?");
    EXPECT_NE(boris_->Expect("ErrorSendMessage")[0].get<std::string>().find("заблокированы"),
              std::string::npos);
    // Anna would have received the refused line had it been sent out.
    EXPECT_TRUE(anna_->Quiet(200ms));
}

// The operator's command reaches the player's connections on whichever nodes hold them.
TEST_F(ClusterTest, AForcedDisconnectEndsThePlayersConnectionsOnEveryNode) {
    // With this second login Boris is on both nodes, so one command has to reach connections of
    // each.
    HubTestClient borisOnA(hub_->Port());
    Login(borisOnA, "boris@example.com");
    auto disconnect = [&](const std::string& redis, const std::string& mail) {
        std::vector<std::string> args{"disconnect", "--store",  options_.store,    "--redis",
                                      redis,        "--notice", "Пора обновиться", mail};
        // The command takes a main-style argv of writable pointers. They point into args, which
        // must stay unchanged until the call returns.
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        return RunDisconnectCommand(static_cast<int>(argv.size()), argv.data());
    };
    ASSERT_EQ(disconnect(redis_->Url(), " Boris@Example.com "), 0);
    for (auto* client : {boris_.get(), &borisOnA}) {
        EXPECT_EQ(client->Expect("Disconnect"), Json::array({"Пора обновиться"}));
        EXPECT_TRUE(client->WaitClosed());
    }
    EXPECT_TRUE(anna_->Quiet(200ms));
    // No further wait is needed, since the 200 ms spent on Anna have passed for Alex too.
    EXPECT_TRUE(alex_->Quiet(0ms));
    // The disconnect ends connections but does not bar the account.
    HubTestClient again(nodeB_->Port());
    Login(again, "boris@example.com");

    EXPECT_EQ(disconnect(redis_->Url(), "nobody@example.com"), 1);
    redis_->Stop();
    // The account exists this time, so the failure comes from Redis alone: the command must not
    // report success when no node could hear it.
    EXPECT_EQ(disconnect(redis_->Url(), "alex@example.com"), 1) << "Redis is away";
    EXPECT_EQ(disconnect("http://localhost", "alex@example.com"), 1);
}

// Five wrong passwords lock an account, wherever the load balancer sends each guess.
TEST_F(ClusterTest, FailedLoginsOnEveryNodeCountTogether) {
    auto guess = [](HubTestClient& client, const std::string& password) {
        client.Send("Authorization",
                    Json::array({Json{{"Mail", "alex@example.com"}, {"Password", password}}}));
    };
    HubTestClient onA(hub_->Port()), onB(nodeB_->Port());
    for (int i = 0; i < 3; ++i) {
        guess(onA, "wrong guess " + std::to_string(i));
        onA.Expect("ErrorAuthorization");
    }
    // Three failures on A and two on B make five, while neither node has seen five itself.
    for (int i = 0; i < 2; ++i) {
        guess(onB, "another guess " + std::to_string(i));
        onB.Expect("ErrorAuthorization");
    }
    guess(onB, kPassword);
    // The right password gets the same code as a wrong one, so the reply does not give the lock
    // away.
    EXPECT_EQ(onB.Expect("ErrorAuthorization")[0], cr::reply_codes::authorization::kWrongPassword)
        << "locked after five failures on two nodes";
    guess(onA, kPassword);
    onA.Expect("ErrorAuthorization");
}

// An address gets its attempts once, however the load balancer spreads them over the nodes:
// promo codes 20 at once, negotiations 100.
TEST_F(ClusterTest, TheAttemptsOfAnAddressOnEveryNodeCountTogether) {
    const std::string refused = "слишком много попыток";
    for (int i = 0; i < 20; ++i) {
        // Twelve attempts go to A and eight to B, which uses up the 20. The next one is only the
        // ninth on B and the thirteenth on A, yet both are refused, so the count is shared.
        EXPECT_EQ(Redeem(i < 12 ? hub_->Port() : nodeB_->Port()).find(refused), std::string::npos)
            << "attempt " << i;
    }
    EXPECT_NE(Redeem(nodeB_->Port()).find(refused), std::string::npos);
    EXPECT_NE(Redeem(hub_->Port()).find(refused), std::string::npos);

    auto negotiate = [](unsigned short port) {
        return RawHttp(port, "POST", "/hub/negotiate?negotiateVersion=1").status;
    };
    // The fixture's three connections negotiated already.
    int allowed = 0;
    // Odd rounds go to A and even ones to B, 100 each. Nodes counting alone would let through 98
    // and 99, as two of the fixture's connections were made on A and one on B; a shared count
    // leaves 100 - 3 = 97.
    for (int i = 0; i < 200; ++i)
        allowed += negotiate(i % 2 ? hub_->Port() : nodeB_->Port()) == 200;
    EXPECT_EQ(allowed, 97);
    EXPECT_EQ(negotiate(hub_->Port()), 429);
    EXPECT_EQ(negotiate(nodeB_->Port()), 429);
}

TEST_F(ClusterTest, TheOnlineCountCountsThePlayersOfEveryNode) {
    int online = 0;
    // The other node's players may take a moment to be counted, so the question is repeated up to
    // 50 times, 100 ms apart, until it gives three.
    for (int i = 0; i < 50 && online != 3; ++i) {
        anna_->Send("UpdateInfo", Json::array({Json{{"IdUser", annaUser_["Id"]},
                                                    {"InfoUpdate", 0},
                                                    {"ActivePin", 0},
                                                    {"ActiveStripe", 0}}}));
        // The online count is the second argument of the reply. Each reply is read before the next
        // request, so none is left over to be taken for a newer one.
        online = anna_->Expect("UpdateInfo")[1];
        if (online != 3) std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(online, 3);
}

TEST_F(ClusterTest, ARedisOutageDeliversOnEachNodeAloneAndRecoversWhenRedisReturns) {
    redis_->Stop();
    // The line is sent only after both nodes have noticed the outage, so it tests the state
    // without Redis and not the switch to it.
    WaitHealthy(false);
    Say(*anna_, annaUser_, "пока Redis нет");
    EXPECT_EQ(Line(*anna_), "пока Redis нет");
    EXPECT_EQ(Line(*alex_), "пока Redis нет");
    EXPECT_TRUE(boris_->Quiet(300ms));
    // The counts of the cluster are kept by each node alone meanwhile: a login, a negotiation
    // and a promo code attempt still work.
    HubTestClient guesser(hub_->Port());
    Login(guesser, "alex@example.com");
    // An unknown code gets the ordinary refusal, which shows that the attempt got past the limit
    // check.
    EXPECT_NE(Redeem(nodeB_->Port()).find("промокод не найден"), std::string::npos);

    redis_->Start();
    WaitHealthy(true);
    Say(*anna_, annaUser_, "Redis вернулся");
    // The next line Boris gets is the new one, so the line from the outage was not kept and
    // delivered late.
    EXPECT_EQ(Line(*boris_), "Redis вернулся");
    EXPECT_EQ(Line(*alex_), "Redis вернулся");
}

}  // namespace
}  // namespace cr::hub::test
