/*
 * Drives a hub over real sockets through the life of a SignalR connection: negotiation, upgrade,
 * handshake, records, pings and closing. HubTestClient speaks WebSocket, with Raw leaving the
 * handshake to the test, while SendRaw writes bare bytes over TCP. Adjust shortens the time limits
 * that the timing tests count on. Tests of refusals send something bad, look for the hub's reply
 * or close record, and wait for the socket to end; several then use Answers to show that the hub
 * still serves others. The log tests capture stderr around such exchanges and check what was
 * written.
 */
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <regex>
#include <sstream>

#include "HubFixture.h"

namespace cr::hub::test {
namespace {

// Ends every record in SignalR's JSON protocol, the handshake included; a WebSocket message may
// hold several records or part of one.
const std::string kSeparator(1, '\x1e');

// A client that sends nothing by itself, not even the handshake.
HubTestClient::Options Raw(bool negotiate, std::optional<std::string> id = std::nullopt) {
    // With negotiate off, a given id is presented as the token; without one the WebSocket is
    // opened directly.
    HubTestClient::Options options;
    options.negotiate = negotiate;
    options.handshake = false;
    options.id = std::move(id);
    return options;
}

// Writes raw bytes on a connection of its own. With `reset`, the client then closes with a
// reset, as a load balancer's health check does once it has its reply (read up to `until`);
// otherwise it reads until the hub closes.
void SendRaw(unsigned short port, const std::string& bytes, bool reset, const std::string& until) {
    namespace asio = boost::asio;
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
    asio::write(socket, asio::buffer(bytes));
    std::string received;
    char chunk[512];
    boost::system::error_code ec;
    // An empty marker means reading until the hub closes, which arrives as an error. The search
    // covers all that was received, so a marker split over two reads is still found.
    while (!ec && (until.empty() || received.find(until) == std::string::npos)) {
        received.append(chunk, socket.read_some(asio::buffer(chunk), ec));
    }
    // Lingering for zero seconds makes close send a TCP reset in place of the normal ending.
    if (reset) socket.set_option(asio::socket_base::linger(true, 0));
    socket.close();
}

// Short limits, so the time-outs show within a test.
class ConnectionTest : public HubFixture {
protected:
    void Adjust(HubOptions& options) override {
        // The tests' own waits are chosen around these values: a ping must come well before the
        // silence limit, and a missing handshake is dropped before either test wait runs out.
        options.limits.handshakeTimeout = 400ms;
        options.limits.pingInterval = 100ms;
        options.limits.silenceTimeout = 1000ms;
        options.settings.minVersion = "1.2.0";
    }

    // Whether the hub still answers on this connection: a login attempt gets its one reply.
    static bool Answers(HubTestClient& client) {
        // The account does not exist, so a working connection has one possible reply.
        client.Send(
            "Authorization",
            Json::array({Json{{"Mail", "nobody@example.com"}, {"Password", "whatever it is"}}}));
        // Pings arrive every 100 ms and are passed over. The first other record must be the
        // refusal, so an unexpected reply of another kind to something sent earlier also gives
        // false.
        auto record = client.NextNonPing(2s);
        return record && (*record)["target"] == "ErrorAuthorization";
    }
};

TEST_F(ConnectionTest, OldVersionIsToldToUpdateAndClosed) {
    auto current = Connect();
    // Equal to the minimum version, which is still accepted and gets no reply.
    current->Send("OnConnected", Json::array({"1.2.0"}));
    EXPECT_TRUE(current->Quiet(200ms));

    auto old = Connect();
    old->Send("OnConnected", Json::array({"1.1.9"}));
    Json notice = old->Expect("Disconnect");
    ASSERT_TRUE(notice[0].is_string());
    EXPECT_FALSE(notice[0].get<std::string>().empty());
    // The order matters to the player: first the notice to show, then the protocol's close record,
    // then the end of the socket.
    auto close = old->NextNonPing();
    ASSERT_TRUE(close);
    EXPECT_EQ((*close)["type"], 7);
    EXPECT_TRUE(old->WaitClosed());
    EXPECT_TRUE(Answers(*current));
}

TEST_F(ConnectionTest, HubPingsAndDropsASilentClient) {
    auto client = Connect();
    // Next is used here, and not NextNonPing, because the ping itself is wanted.
    auto ping = client->Next(1s);
    ASSERT_TRUE(ping);
    EXPECT_EQ(*ping, (Json{{"type", 6}}));
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(client->WaitClosed(5s));
    // The clock started at the first ping, about 100 ms into the 1000 ms of silence, so some 900
    // ms were left; 800 allows for delays. A hub that dropped the client at once would fail here.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 800ms);
}

TEST_F(ConnectionTest, ClientThatNeverShakesHandsIsDropped) {
    auto client = Connect(Raw(true));
    // A handshake without its separator is no handshake either.
    client->SendText(R"({"protocol":"json","version":1})");
    // Within the 400 ms limit the hub keeps waiting for the separator and says nothing.
    EXPECT_FALSE(client->Next(200ms));
    EXPECT_TRUE(client->WaitClosed(2s));
}

TEST_F(ConnectionTest, RefusedHandshakesAreAnsweredWithTheirError) {
    // In turn: a protocol the hub does not speak, a version it does not know, text that is not
    // JSON, and JSON that is not an object.
    for (std::string handshake : {R"({"protocol":"messagepack","version":1})",
                                  R"({"protocol":"json","version":2})", R"(not json)", R"([])"}) {
        auto client = Connect(Raw(false));
        client->SendText(handshake + kSeparator);
        auto reply = client->Next();
        ASSERT_TRUE(reply) << handshake;
        EXPECT_TRUE((*reply)["error"].is_string()) << handshake;
        EXPECT_TRUE(client->WaitClosed()) << handshake;
    }
}

TEST_F(ConnectionTest, HandshakeAndRecordsMayShareAFrame) {
    auto client = Connect(Raw(false));
    client->SendText(
        R"({"protocol":"json","version":1})" + kSeparator +
        R"({"type":1,"target":"Authorization","arguments":[{"Mail":"","Password":"x"}]})" +
        kSeparator + R"({"type":6})" + kSeparator);
    // The empty object accepts the handshake and must come before the reply to the login that
    // shared its frame.
    EXPECT_EQ(client->Next(), Json::object());
    EXPECT_EQ(client->Expect("ErrorAuthorization"), Json::array({0}));
}

TEST_F(ConnectionTest, AMessageInManyFramesIsReadWhole) {
    auto client = Connect();
    // With an empty address the reply is code 0 whatever the password, so the password can be used
    // to set the length of the record.
    auto login = [](const std::string& password) {
        return CompactText(
                   Json{{"type", 1},
                        {"target", "Authorization"},
                        {"arguments", Json::array({Json{{"Mail", ""}, {"Password", password}}})}}) +
               kSeparator;
    };
    client->SendFragmented(login("x"), 5);
    EXPECT_EQ(client->Expect("ErrorAuthorization"), Json::array({0}));
    // Longer than one read from the socket, in frames that do not fall on its reads.
    client->SendFragmented(login(std::string(5000, 'p')), 1000);
    EXPECT_EQ(client->Expect("ErrorAuthorization"), Json::array({0}));
    // Two records in one message get two replies: the hub splits at the separator, not at the end
    // of a message.
    client->SendFragmented(login("y") + login("z"), 7);
    EXPECT_EQ(client->Expect("ErrorAuthorization"), Json::array({0}));
    EXPECT_EQ(client->Expect("ErrorAuthorization"), Json::array({0}));
}

TEST_F(ConnectionTest, MalformedRecordsCloseWithTheProtocolsCloseMessage) {
    // The cases are cut-off JSON, a value that is no object, and records lacking the type, the
    // target or the arguments. The last holds 20,000 brackets, so it is refused for its depth and
    // not its length.
    for (const std::string& record :
         std::vector<std::string>{R"({"type":1,"target":"Authorization","arguments":[)",
                                  R"("just a string")", R"({"target":"Authorization"})",
                                  R"({"type":1,"arguments":[]})", R"({"type":1,"target":"X"})",
                                  // Deep nesting within the size limit.
                                  R"({"type":1,"target":"Registration","arguments":[)" +
                                      std::string(10000, '[') + std::string(10000, ']') + "]}"}) {
        auto client = Connect();
        client->SendText(record + kSeparator);
        auto close = client->NextNonPing();
        ASSERT_TRUE(close) << record;
        EXPECT_EQ((*close)["type"], 7) << record;
        EXPECT_TRUE((*close)["error"].is_string()) << record;
        EXPECT_TRUE(client->WaitClosed()) << record;
    }
    // A new connection, as each one above was closed; it shows that the hub itself is still
    // running.
    EXPECT_TRUE(Answers(*Connect()));
}

TEST_F(ConnectionTest, UnknownTypesMethodsAndBadArgumentsLeaveTheConnectionUp) {
    auto client = Connect();
    client->SendText(R"({"type":99,"whatever":true})" + kSeparator);
    client->Send("NoSuchMethod", Json::array({1}));
    // The wrong number of arguments, then an argument of the wrong type, then fields of the wrong
    // type inside a record.
    client->Send("Authorization", Json::array({1, 2}));
    client->Send("Authorization", Json::array({"not a record"}));
    client->Send("Authorization", Json::array({Json{{"Mail", 5}, {"Password", "x"}}}));
    client->Send("UpdateInfo", Json::array({Json{{"IdUser", "one"}}}));
    EXPECT_TRUE(Answers(*client)) << "each was ignored without a reply";

    // With an invocation id the caller waits, so it gets an error completion.
    struct Case {
        const char* target;
        Json arguments;
    } cases[] = {{"NoSuchMethod", Json::array()},
                 {"Authorization", Json::array({1, 2})},
                 {"Registration", Json::array({true})}};
    int id = 0;
    for (const auto& c : cases) {
        // The ids run 1, 2, 3, so a completion can be matched to its own call.
        std::string invocationId = std::to_string(++id);
        client->SendText(CompactText(Json{{"type", 1},
                                          {"invocationId", invocationId},
                                          {"target", c.target},
                                          {"arguments", c.arguments}}) +
                         kSeparator);
        // Had one of the bad logins above been answered late, that reply would come out here and
        // fail the type check.
        auto completion = client->NextNonPing();
        ASSERT_TRUE(completion) << c.target;
        EXPECT_EQ((*completion)["type"], 3) << c.target;
        EXPECT_EQ((*completion)["invocationId"], invocationId);
        EXPECT_TRUE((*completion)["error"].is_string()) << c.target;
    }
    EXPECT_TRUE(Answers(*client));
}

TEST_F(ConnectionTest, OversizedMessagesAndUnendedRecordsClose) {
    auto big = Connect();
    big->SendText(R"({"type":1,"target":"X","arguments":[")" + std::string(33 * 1024, 'a') +
                  R"("]})" + kSeparator);
    // For a single message that is too long, just the end of the connection is checked, not a
    // close record.
    EXPECT_TRUE(big->WaitClosed());

    // Below the frame limit each time, but the record never ends.
    auto endless = Connect();
    endless->SendText(R"({"type":1,"target":"X","arguments":[")");
    // Three pieces of 16 KiB make 48 KiB of one record, more than the 33 KiB refused above as one
    // message. The limit must therefore count what is kept between messages.
    for (int i = 0; i < 3; ++i) endless->SendText(std::string(16 * 1024, 'a'));
    auto close = endless->NextNonPing();
    ASSERT_TRUE(close);
    EXPECT_EQ((*close)["type"], 7);
    EXPECT_TRUE(endless->WaitClosed());
    EXPECT_TRUE(Answers(*Connect()));
}

TEST_F(ConnectionTest, FloodOfInvocationsIsClosed) {
    auto flood = Connect();
    // Connected from the same address, to show that the flood costs only the connection it came
    // from.
    auto bystander = Connect();
    std::string burst;
    for (int i = 0; i < 300; ++i)
        burst += R"({"type":1,"target":"NoSuchMethod","arguments":[]})" + kSeparator;
    // Each record is 50 bytes, so the burst is 15,000 bytes, less than the 16 KiB messages
    // accepted above: it is closed for the number of calls. Unknown methods without an id get no
    // reply, so the close record comes first.
    flood->SendText(burst);
    auto close = flood->NextNonPing();
    ASSERT_TRUE(close);
    EXPECT_EQ((*close)["type"], 7);
    EXPECT_TRUE(flood->WaitClosed());
    EXPECT_TRUE(Answers(*bystander));
}

TEST_F(ConnectionTest, CloseFromTheClientEndsTheConnection) {
    auto client = Connect();
    client->SendText(R"({"type":7})" + kSeparator);
    EXPECT_TRUE(client->WaitClosed());
}

TEST_F(ConnectionTest, NegotiateVersionsZeroAndOne) {
    Json v1 = NegotiateWith(hub_->Port(), "/hub/negotiate?negotiateVersion=1");
    EXPECT_EQ(v1["negotiateVersion"], 1);
    EXPECT_TRUE(v1["connectionId"].is_string());
    EXPECT_TRUE(v1["connectionToken"].is_string());
    EXPECT_NE(v1["connectionId"], v1["connectionToken"]) << "the token is the secret one";
    EXPECT_EQ(v1["availableTransports"][0]["transport"], "WebSockets");

    // Version 0 has no token: the client opens the WebSocket with the connection id.
    Json v0 = NegotiateWith(hub_->Port(), "/hub/negotiate");
    EXPECT_EQ(v0["negotiateVersion"], 0);
    EXPECT_FALSE(v0.contains("connectionToken"));
    HubTestClient client(
        hub_->Port(),
        {.negotiate = false, .handshake = true, .id = v0["connectionId"].get<std::string>()});
    EXPECT_EQ(client.HandshakeReply(), "{}");
}

TEST_F(ConnectionTest, UpgradeNeedsALiveNegotiationToken) {
    HubTestClient first(hub_->Port());
    // The first token is spent by this connection, which stays open while the token is tried
    // again.
    EXPECT_EQ(first.HandshakeReply(), "{}");
    // A token is good for one connection, and a made-up one for none.
    for (const std::string& token : {first.Token(), std::string("made-up")}) {
        EXPECT_THROW(HubTestClient(hub_->Port(), Raw(false, token)), std::exception) << token;
    }
}

TEST_F(ConnectionTest, ClientStringsCannotEndOrForgeALogLine) {
    // A line break, a complete false log entry, then a carriage return and the terminal code that
    // erases a line.
    const std::string forged = "\n2026-01-01T00:00:00Z error forged\r\x1b[2K";
    testing::internal::CaptureStderr();
    {
        auto client = Connect(Raw(false));
        // The dump escapes the control characters, so the JSON is valid and the hub gets them back
        // when it parses the name.
        client->SendText(Json{{"protocol", "json" + forged}, {"version", 1}}.dump() + kSeparator);
        EXPECT_TRUE(client->Next());
        EXPECT_TRUE(client->WaitClosed());
    }
    {
        auto client = Connect();
        // The invocation id makes the hub answer, which gives the test something to wait for
        // before it reads the log.
        client->SendText(Json{{"type", 1},
                              {"invocationId", "1"},
                              {"target", "Login" + forged},
                              {"arguments", Json::array()}}
                             .dump() +
                         kSeparator);
        EXPECT_TRUE(client->NextNonPing());
    }
    const std::string log = testing::internal::GetCapturedStderr();

    // A time, a level and then no control characters. An unescaped line break would split the
    // entry, and the carriage return in its second half would fail this match.
    const std::regex line(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ (info|warn|error) [^\x00-\x1f\x7f]*)");
    std::istringstream lines(log);
    int refusals = 0;
    for (std::string text; std::getline(lines, text);) {
        EXPECT_TRUE(std::regex_match(text, line)) << text;
        if (text.find("\\x0a2026-01-01T00:00:00Z error forged\\x0d\\x1b[2K") != std::string::npos)
            ++refusals;
    }
    // One from the handshake's protocol and one from the method name, each with the control
    // characters written out as text.
    EXPECT_EQ(refusals, 2) << log;
}

TEST_F(ConnectionTest, AResetAfterARequestIsNotLoggedButABadRequestIs) {
    testing::internal::CaptureStderr();
    // Reading up to the blank line means the hub has answered before the reset, as with a real
    // health check.
    SendRaw(hub_->Port(), "GET /healthz HTTP/1.1\r\nHost: h\r\n\r\n", true, "\r\n\r\n");
    // Its refusal is logged before the hub closes the connection, after the reset above.
    SendRaw(hub_->Port(), "NOT/HTTP\r\n\r\n", false, "");
    const std::string log = testing::internal::GetCapturedStderr();

    int resets = 0;
    int refusals = 0;
    std::istringstream lines(log);
    for (std::string text; std::getline(lines, text);) {
        // A logged reset would have this form too, so both kinds are counted from the same lines.
        if (text.find("http request from 127.0.0.1 refused") == std::string::npos) continue;
        ++refusals;
        if (text.find("reset") != std::string::npos) ++resets;
    }
    EXPECT_EQ(resets, 0) << log;
    EXPECT_EQ(refusals, 1) << log;
}

}  // namespace
}  // namespace cr::hub::test
