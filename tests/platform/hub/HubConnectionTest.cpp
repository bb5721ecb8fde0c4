// Our hub client against the SignalR hub protocol (JSON) and its WebSocket transport, with a
// small in-test peer standing in for the hub.
#include "platform/hub/HubConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/hub/TestServer.h"

namespace cr {
namespace {

using test::PumpUntil;
using test::TestRequest;
using test::TestResponse;
using test::TestServer;
using test::TestSocket;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// The hub protocol ends each JSON message with this byte. JSON must escape control characters
// inside strings, so it cannot occur within a message.
constexpr char kRs = '\x1e';

std::string Record(const std::string& json) {
    return json + kRs;
}

// Compared byte for byte, so the order of the two keys matters.
const std::string kHandshake = Record(R"({"protocol":"json","version":1})");

// Version 1 gives both an id and a token, and the socket must be opened with the token. The slash
// in it shows the query escaping: "tok/1" is sent as "tok%2F1".
TestResponse NegotiateV1(const TestRequest&) {
    return {
        200,
        R"({"connectionId":"c-1","connectionToken":"tok/1","negotiateVersion":1,)"
        R"("availableTransports":[{"transport":"WebSockets","transferFormats":["Text","Binary"]}]})",
        {{"Content-Type", "application/json"}},
        {}};
}

// A record of the kind the game exchanges, with its own JSON form.
struct Score;
// Outcome of FromJson: a null value means failure, with the reason in error. Score is only
// declared at this point, which a shared_ptr member allows.
struct ScoreResult {
    std::shared_ptr<Score> value;
    std::string error;
    explicit operator bool() const { return value != nullptr; }
};
struct Score {
    std::string Name;
    int Points = 0;

    // ordered_json keeps insertion order, so Name comes before Points in the exact text that the
    // Send test compares.
    Json ToJson() const { return Json{{"Name", Name}, {"Points", Points}}; }
    static ScoreResult FromJson(const Json& json) {
        // The order of the checks matters: on a const json, [] with a missing key is undefined, so
        // contains must come first. Points is required, while a missing Name becomes an empty
        // string.
        if (!json.is_object() || !json.contains("Points") || !json["Points"].is_number_integer())
            return {nullptr, "not a score"};
        return {std::make_shared<Score>(Score{json.value("Name", ""), json["Points"].get<int>()}),
                {}};
    }
};

// Pairs one client with an in-test hub and records what its callbacks report. OnConnected,
// OnClosed and the handlers write plain members without locks because they run while the test
// pumps or drains queue, on the test's own thread.
class HubConnectionTest : public ::testing::Test {
protected:
    HubConnectionTest() {
        server.OnHttp(NegotiateV1);
        options.url = server.Url("/hub");
        options.log = [this](std::string_view line) { log.emplace_back(line); };
    }

    // Builds a new connection from options, so a test must change timeouts before calling this.
    // The callbacks are set before StartConnect so that no event can precede them. A second call
    // replaces, and so destroys, the earlier hub.
    void Start() {
        hub = std::make_unique<HubConnection>(queue, options);
        hub->OnConnected = [this](HubConnection&) {
            ++connected;
            connected_thread = std::this_thread::get_id();
        };
        hub->OnClosed = [this](const std::string& error) {
            ++closed;
            close_error = error;
        };
        hub->On<int>("Number", [this](int n) { numbers.push_back(n); });
        hub->StartConnect();
    }

    // Start, take the socket, check the handshake frame and accept it.
    void Connect() {
        // The wait below is for connected to be exactly 1, so a test that connects twice must set
        // it back to 0 first. A failing ASSERT here leaves only this function, not the calling
        // test.
        Start();
        socket = server.AcceptSocket();
        ASSERT_TRUE(socket);
        EXPECT_EQ(socket->Receive(), kHandshake);
        socket->Send(Record("{}"));
        ASSERT_TRUE(PumpUntil(queue, [&] { return connected == 1; }));
    }

    // Returns at once if closed is already above zero, so the counter must be cleared before
    // waiting for another closing.
    bool WaitClosed(std::chrono::milliseconds timeout = 5s) {
        return PumpUntil(
            queue, [&] { return closed > 0; }, timeout);
    }

    bool Logged(std::string_view text) const {
        for (const auto& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    MainThreadQueue queue;
    TestServer server;
    HubOptions options;
    std::unique_ptr<HubConnection> hub;
    std::shared_ptr<TestSocket> socket;
    std::vector<std::string> log;
    std::vector<int> numbers;
    int connected = 0;
    int closed = 0;
    std::string close_error;
    std::thread::id connected_thread;
};

TEST_F(HubConnectionTest, NegotiatesOpensTheSocketWithTheTokenAndHandshakes) {
    Start();
    // The state changes inside StartConnect itself, before the queue is pumped.
    EXPECT_EQ(hub->State(), ConnectionState::Negotiating);
    socket = server.AcceptSocket();
    ASSERT_TRUE(socket);
    EXPECT_EQ(socket->Receive(), kHandshake);
    // Gives an OnConnected queued too early its chance to run, so that the check for 0 means
    // something.
    queue.Drain();
    EXPECT_EQ(connected, 0) << "connected before the handshake response";
    socket->Send(Record("{}"));
    ASSERT_TRUE(PumpUntil(queue, [&] { return connected == 1; }));

    EXPECT_EQ(hub->State(), ConnectionState::Connected);
    EXPECT_EQ(connected_thread, std::this_thread::get_id());
    const auto requests = server.Requests();
    // The server records the WebSocket upgrade as a request too: the negotiate POST comes first,
    // then the upgrade.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/hub/negotiate?negotiateVersion=1");
    EXPECT_EQ(requests[1].target, "/hub?id=tok%2F1");
    // Negotiate handed out no access token, so no authorization header may appear.
    EXPECT_EQ(requests[1].headers.count("authorization"), 0u);
}

TEST_F(HubConnectionTest, NegotiateVersionZeroConnectsWithTheConnectionId) {
    // Replaces the fixture's answer before the first request goes out. Version 0 brings no token,
    // so the connection id takes its place in the query.
    server.OnHttp([](const TestRequest&) {
        return TestResponse{
            200,
            R"({"connectionId":"old-id","negotiateVersion":0,"availableTransports":)"
            R"([{"transport":"WebSockets","transferFormats":["Text"]}]})",
            {},
            {}};
    });
    Connect();
    EXPECT_EQ(socket->upgrade.target, "/hub?id=old-id");
}

TEST_F(HubConnectionTest, NegotiateRedirectsMoveTheUrlAndTheAccessToken) {
    const std::string other = server.Url("/other");
    server.OnHttp([other](const TestRequest& request) {
        // rfind from position 0 is a prefix test. Only the first address redirects; "/other" gets
        // the normal answer, which carries no access token of its own.
        if (request.target.rfind("/hub/negotiate", 0) == 0)
            return TestResponse{
                200, R"({"url":")" + other + R"(","accessToken":"secret"})", {}, {}};
        return NegotiateV1(request);
    });
    Connect();
    const auto requests = server.Requests();
    // Negotiate at "/hub", negotiate again at "/other", then the upgrade. The token from the
    // redirect must go with both of the later requests.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].target, "/other/negotiate?negotiateVersion=1");
    EXPECT_EQ(requests[1].headers.at("authorization"), "Bearer secret");
    EXPECT_EQ(socket->upgrade.target, "/other?id=tok%2F1");
    EXPECT_EQ(socket->upgrade.headers.at("authorization"), "Bearer secret");
}

TEST_F(HubConnectionTest, GivesUpAfterOneHundredRedirects) {
    const std::string self = server.Url("/hub");
    // Redirects to itself without end, so only the client's own limit can stop it.
    server.OnHttp([self](const TestRequest&) {
        return TestResponse{200, R"({"url":")" + self + R"("})", {}, {}};
    });
    Start();
    // Longer than the default 5 s, because 101 requests follow one another before the limit is
    // reached.
    ASSERT_TRUE(WaitClosed(20s));
    EXPECT_EQ(close_error, "Negotiate redirection limit exceeded.");
    EXPECT_EQ(server.Requests().size(), 101u);  // the first negotiate and 100 redirected ones
    EXPECT_EQ(hub->State(), ConnectionState::Closed);
}

TEST_F(HubConnectionTest, NegotiateFailuresCloseWithTheReason) {
    struct Case {
        TestResponse response;
        std::string error;
    };
    // The fourth row has an id but no token, which version 1 does not accept. It lacks transports
    // as well, yet the id is reported, so that check comes first. The last two rows pass it
    // without naming a version and fail on the transports.
    const Case cases[] = {
        {{200, R"({"error":"This connection is not allowed."})", {}, {}},
         "This connection is not allowed."},
        {{500, "boom", {}, {}}, "Unexpected status code returned from negotiate '500'"},
        {{200, "<html>", {}, {}}, "Invalid negotiate response: not a JSON object"},
        {{200, R"({"negotiateVersion":1,"connectionId":"c"})", {}, {}},
         "Invalid negotiate response: no connection id"},
        {{200,
          R"({"connectionId":"c","availableTransports":[{"transport":"LongPolling"}]})",
          {},
          {}},
         "The server does not offer WebSockets with text frames."},
        {{200, R"({"connectionId":"c","availableTransports":[]})", {}, {}},
         "The server does not offer WebSockets with text frames."},
    };
    for (const auto& c : cases) {
        server.OnHttp([response = c.response](const TestRequest&) { return response; });
        // Left as it was, the count of the previous row would make WaitClosed return before this
        // attempt has ended.
        closed = 0;
        Start();
        ASSERT_TRUE(WaitClosed()) << c.error;
        EXPECT_EQ(close_error, c.error);
        EXPECT_EQ(connected, 0);
    }
    // Sockets queue up at the server, so one look after the loop covers all the rows.
    EXPECT_FALSE(server.AcceptSocket(10ms)) << "no socket may be opened after a failed negotiate";
}

TEST_F(HubConnectionTest, SendWritesAnInvocationWithoutId) {
    Start();
    hub->Send("Early", 1);  // not connected yet: dropped, never sent later
    socket = server.AcceptSocket();
    ASSERT_TRUE(socket);
    EXPECT_EQ(socket->Receive(), kHandshake);
    socket->Send(Record("{}"));
    ASSERT_TRUE(PumpUntil(queue, [&] { return connected == 1; }));

    // Score goes out through its ToJson and the other arguments as plain JSON values, in the order
    // given.
    hub->Send("Registration", Score{"Пётр", 7}, 5, std::string("1.0.0"), true);
    hub->Send("SuccessfulResendingTheEmail");
    // The first frame read after the handshake must be Registration; had "Early" been kept for
    // later, it would come ahead of it.
    EXPECT_EQ(
        socket->Receive(),
        Record(
            R"({"type":1,"target":"Registration","arguments":[{"Name":"Пётр","Points":7},5,"1.0.0",true]})"));
    EXPECT_EQ(socket->Receive(),
              Record(R"({"type":1,"target":"SuccessfulResendingTheEmail","arguments":[]})"));
}

TEST_F(HubConnectionTest, RecordsOfOneMessageAndFragmentedMessagesArriveInOrder) {
    Connect();
    std::vector<std::string> order;
    // The first argument is built by Score::FromJson. Points 3 plus bonus 1 gives "a:4".
    hub->On<Score, int>("Scored", [&](Score s, int bonus) {
        order.push_back(s.Name + ":" + std::to_string(s.Points + bonus));
    });
    hub->On<>("Tick", [&] { order.push_back("tick"); });

    // Three records in one message: the client must split at the separator, not treat a message as
    // one record.
    socket->Send(Record(R"({"type":1,"target":"Number","arguments":[1]})") +
                 Record(R"({"type":1,"target":"Number","arguments":[2]})") +
                 Record(R"({"type":1,"target":"Scored","arguments":[{"Name":"a","Points":3},1]})"));
    // One message in three fragments, cut inside the keys "target" and "arguments" and holding two
    // records. Parsing has to wait until the message is complete.
    socket->SendFragments({R"({"type":1,"tar)", R"(get":"Number","argum)",
                           std::string(R"(ents":[3]})") + kRs +
                               R"({"type":1,"target":"Tick","arguments":[]})" + kRs});
    // "tick" comes from the last record sent, so once it is there the numbers are complete too.
    ASSERT_TRUE(PumpUntil(queue, [&] { return order.size() == 2; }));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(order, (std::vector<std::string>{"a:4", "tick"}));
}

TEST_F(HubConnectionTest, HandlersRunOnTheGameThreadOneAtATime) {
    Connect();
    // Raised on entry and lowered on exit, so an old value other than 0 means another handler is
    // still running. It is atomic because the failure looked for would be two threads meeting
    // here.
    std::atomic<int> inside{0};
    bool overlapped = false;
    bool elsewhere = false;
    int calls = 0;
    const auto game_thread = std::this_thread::get_id();
    hub->On<int>("Slow", [&](int) {
        if (inside.fetch_add(1) != 0) overlapped = true;
        if (std::this_thread::get_id() != game_thread) elsewhere = true;
        // Keeps the handler busy long enough for an overlap to show; 20 calls take at least 40 ms.
        std::this_thread::sleep_for(2ms);
        --inside;
        ++calls;
    });
    std::string burst;
    for (int i = 0; i < 20; ++i) burst += Record(R"({"type":1,"target":"Slow","arguments":[0]})");
    socket->Send(burst);
    ASSERT_TRUE(PumpUntil(queue, [&] { return calls == 20; }));
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(elsewhere);
}

TEST_F(HubConnectionTest, AnInvocationWithAnIdIsAnsweredWithAnErrorCompletion) {
    Connect();
    // An invocationId asks for a reply, and this handler returns nothing, so the completion
    // carries an error. The reply is read before the queue is pumped, so it does not wait for the
    // handler, which still gets its 9 afterwards.
    socket->Send(Record(R"({"type":1,"invocationId":"42","target":"Number","arguments":[9]})"));
    EXPECT_EQ(
        socket->Receive(),
        Record(R"({"type":3,"invocationId":"42","error":"Client didn't provide a result."})"));
    ASSERT_TRUE(PumpUntil(queue, [&] { return numbers.size() == 1; }));
    EXPECT_EQ(numbers[0], 9);
}

TEST_F(HubConnectionTest, MalformedAndUnknownMessagesAreSkippedWithoutHarm) {
    Connect();
    // An exception in a handler must end up in the log and leave the connection open.
    hub->On<>("Throws", [] { throw std::runtime_error("bad state"); });
    // Broken JSON, a non-object, a missing or mistyped type, message types with nothing to act on,
    // then invocations whose arguments are absent, mistyped, out of range or wrong in number.
    // 4294967296 is 2 to the power 32: it does not fit an int, and cut to 32 bits it would pass as
    // 0.
    const char* skipped[] = {
        "not json",
        "[1,2]",
        R"({"target":"Number","arguments":[1]})",
        R"({"type":"1","target":"Number","arguments":[1]})",
        R"({"type":99,"what":"future"})",
        R"({"type":3,"invocationId":"1","result":2})",
        R"({"type":2,"invocationId":"1","item":2})",
        R"({"type":8,"sequenceId":3})",
        R"({"type":1,"target":"Number"})",
        R"({"type":1,"target":"Number","arguments":["ten"]})",
        R"({"type":1,"target":"Number","arguments":[1.5]})",
        R"({"type":1,"target":"Number","arguments":[4294967296]})",
        R"({"type":1,"target":"Number","arguments":[1,2]})",
        R"({"type":1,"target":"Number","arguments":[]})",
        R"({"type":1,"target":"Nobody","arguments":[1]})",
        R"({"type":1,"target":"Throws","arguments":[]})",
    };
    // All go in one message, so a bad record must not take the rest of its message with it.
    std::string all;
    for (const char* record : skipped) all += Record(record);
    socket->Send(all);
    // Unknown fields and headers are ignored; the invocation itself counts.
    socket->Send(Record(
        R"({"type":1,"headers":{"a":"b"},"target":"Number","arguments":[5],"streamIds":[],"extra":{"x":[1]}})"));
    // A record cut off at the end of its message is dropped; the next message starts afresh.
    socket->Send(R"({"type":1,"target":"Number","arguments":[6]})");
    socket->Send(Record(R"({"type":1,"target":"Number","arguments":[7]})"));
    // Records are handled in order, so once 7 has arrived, the skipped ones have been dealt with
    // and logged.
    ASSERT_TRUE(PumpUntil(queue, [&] { return numbers.size() == 2; }));
    EXPECT_EQ(numbers, (std::vector<int>{5, 7}));
    EXPECT_EQ(hub->State(), ConnectionState::Connected);
    EXPECT_TRUE(Logged("No client method with the name 'Nobody' found."));
    EXPECT_TRUE(Logged("Skipped the hub's \"Number\": argument 1: expected a whole number"));
    EXPECT_TRUE(Logged("not a whole record"));
    EXPECT_TRUE(Logged("Handling Throws failed: bad state"));
}

TEST_F(HubConnectionTest, PingsWhenIdleAndStaysUpWhileTheHubPings) {
    // Set before Connect, which hands the options to the new connection.
    options.keep_alive = 100ms;
    options.server_timeout = 400ms;
    Connect();
    EXPECT_EQ(socket->Receive(1s), Record(R"({"type":6})"));
    // Eight rounds of 100 ms make 800 ms, twice the server timeout, so the connection lasts only
    // if incoming pings restart that limit.
    for (int i = 0; i < 8; ++i) {
        socket->Send(Record(R"({"type":6})"));
        // The condition is never true, so this pumps the queue for the full 100 ms.
        PumpUntil(
            queue, [] { return false; }, 100ms);
    }
    EXPECT_EQ(hub->State(), ConnectionState::Connected);
    EXPECT_EQ(closed, 0);
}

TEST_F(HubConnectionTest, ASilentHubCountsAsLost) {
    // The test sends nothing after the handshake, so this limit runs out.
    options.server_timeout = 300ms;
    Connect();
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(close_error, "Server timeout elapsed without receiving a message from the server.");
    // The client must let go of the socket as well as report the loss.
    EXPECT_TRUE(socket->WaitClosed());
}

TEST_F(HubConnectionTest, AHandshakeThatNeverComesTimesOut) {
    // The hub accepts the socket but never answers the handshake, so the limit has to cover the
    // handshake and not just negotiate and the upgrade.
    options.connect_timeout = 300ms;
    Start();
    socket = server.AcceptSocket();
    ASSERT_TRUE(socket);
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(close_error, "Connecting timed out after 300 ms.");
    EXPECT_EQ(connected, 0);
}

TEST_F(HubConnectionTest, HandshakeErrorsEndTheConnection) {
    Start();
    socket = server.AcceptSocket();
    ASSERT_TRUE(socket);
    // Sent in place of the empty object that accepts the handshake.
    socket->Send(Record(R"({"error":"Requested protocol 'json' is not available."})"));
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(close_error,
              "Server returned handshake error: Requested protocol 'json' is not available.");
    EXPECT_EQ(connected, 0);
}

TEST_F(HubConnectionTest, CloseSendsTheCloseMessageAndANormalCloseFrame) {
    Connect();
    hub->StartClose();
    // The state changes at once, before the queue is pumped, which is why the Send on the next
    // line is dropped.
    EXPECT_EQ(hub->State(), ConnectionState::CloseInitiated);
    hub->Send("Late", 1);  // closing: dropped
    // As the next frame after the handshake, this also shows that "Late" was never written.
    EXPECT_EQ(socket->Receive(), Record(R"({"type":7})"));
    EXPECT_TRUE(socket->WaitClosed());
    // 1000 is the WebSocket code for a normal closure.
    EXPECT_EQ(socket->ClientCloseCode(), 1000);
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(close_error, "");
    EXPECT_EQ(hub->State(), ConnectionState::Closed);
    hub->StartConnect();  // never reused
    EXPECT_EQ(hub->State(), ConnectionState::Closed);
}

TEST_F(HubConnectionTest, TheHubClosingOrVanishingEndsTheConnection) {
    Connect();
    // allowReconnect is true here, yet the connection still has to end with the hub's error.
    socket->Send(
        Record(R"({"type":7,"error":"Connection closed with an error.","allowReconnect":true})"));
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(close_error, "Server returned an error on close: Connection closed with an error.");

    // Connect waits for connected to be 1 and WaitClosed for closed above 0, so both start again
    // from zero.
    closed = connected = 0;
    Connect();
    socket->Drop();
    ASSERT_TRUE(WaitClosed());
    // Only the beginning of the message is fixed; the rest may vary with how the loss was noticed.
    EXPECT_EQ(close_error.rfind("Connection lost", 0), 0u) << close_error;
    EXPECT_FALSE(server.AcceptSocket(100ms)) << "no automatic reconnect";
}

TEST_F(HubConnectionTest, DestroyingAnOpenConnectionIsSafe) {
    Connect();
    socket->Send(Record(R"({"type":1,"target":"Number","arguments":[1]})"));
    // Lets the record arrive and its call be queued while nothing drains the queue, so the call is
    // still pending when the hub goes.
    std::this_thread::sleep_for(20ms);
    hub.reset();
    queue.Drain();  // the invocation queued for a connection that is gone does nothing
    EXPECT_TRUE(numbers.empty());
    EXPECT_TRUE(socket->WaitClosed());
}

TEST(HubConnectionTlsTest, WssChecksTheCertificateAndTheName) {
    const auto cert = test::MakeTestCertificate("localhost");
    TestServer server(cert.cert_pem, cert.key_pem);
    server.OnHttp(NegotiateV1);
    MainThreadQueue queue;
    // host is the name the certificate is checked against and root the extra trusted root. Only
    // the first attempt has both right.
    struct Attempt {
        std::string host;
        std::string root;
        bool connects;
    };
    const Attempt attempts[] = {
        {"localhost", cert.cert_pem, true},
        {"localhost", "", false},             // not trusted
        {"127.0.0.1", cert.cert_pem, false},  // trusted, but not issued to this name
    };
    for (const auto& a : attempts) {
        HubOptions options;
        options.url = server.Url("/hub", a.host);
        options.extra_root_pem = a.root;
        options.log = [](std::string_view) {};
        HubConnection hub(queue, options);
        std::string error;
        bool closed = false;
        hub.OnClosed = [&](const std::string& e) {
            closed = true;
            error = e;
        };
        hub.StartConnect();
        if (!a.connects) {
            ASSERT_TRUE(PumpUntil(queue, [&] { return closed; })) << a.host;
            EXPECT_NE(error.find("certificate verify failed"), std::string::npos) << error;
            // A refused attempt never opens a socket, so there is none to accept.
            continue;
        }
        auto socket = server.AcceptSocket();
        ASSERT_TRUE(socket);
        // The client must announce the host name during the TLS handshake.
        EXPECT_EQ(socket->upgrade.server_name, "localhost");
        EXPECT_EQ(socket->Receive(), kHandshake);
        socket->Send(Record("{}"));
        ASSERT_TRUE(PumpUntil(queue, [&] { return hub.State() == ConnectionState::Connected; }));
    }
}

}  // namespace
}  // namespace cr
