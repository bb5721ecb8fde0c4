/*
 * Checks the HTTP client against an in-process TestServer: delivery on the game thread, whole and
 * binary bodies, form posts, redirects, failures, shutdown and certificate checks. Get and
 * PostForm return a request object at once, and its result arrives through the MainThreadQueue, so
 * a test pumps that queue until done() holds before it reads status, text or error. Route picks
 * the answer by request target. A request that got no HTTP answer, such as one that timed out,
 * reports status 0 and explains itself in error().
 */
#include "platform/http/Http.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/hub/TestServer.h"

namespace cr {
namespace {

using test::PumpUntil;
using test::TestRequest;
using test::TestResponse;
using test::TestServer;
using namespace std::chrono_literals;

// max counts redirects followed, not requests sent: 3 allows four requests in all.
HttpOptions WithRedirects(int max) {
    HttpOptions options;
    options.max_redirects = max;
    return options;
}

HttpOptions WithTimeout(std::chrono::milliseconds timeout) {
    HttpOptions options;
    options.timeout = timeout;
    return options;
}

// The extra root lets a client accept the certificate made for the test; without it verification
// fails, as the strict client shows.
HttpOptions Trusting(const std::string& root_pem) {
    HttpOptions options;
    options.extra_root_pem = root_pem;
    return options;
}

// A body of many reads, each byte telling where it is.
std::string LargeBody() {
    std::string body(300000, '\0');
    // The i / 251 term breaks the 256-byte period of i * 7, so a lost or repeated block shows up.
    // Byte 256 is 1792 + 1, which is 1 modulo 256, while byte 0 is 0.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7 + i / 251);
    return body;
}

// Matches the target with its query, so "/b?from=a" answers only if the query in Location survived
// the redirect. The last field of a response holds the answer back, 3 s for "/slow".
TestResponse Route(const TestRequest& request) {
    if (request.target == "/large") return {200, LargeBody(), {}, {}};
    if (request.target == "/text") return {200, "hello", {{"Content-Type", "text/plain"}}, {}};
    // The length is passed because a plain literal would end at its zero byte.
    if (request.target == "/bytes") return {200, std::string("\xFF\x00\xD8", 3), {}, {}};
    if (request.target == "/a") return {302, "", {{"Location", "/b?from=a"}}, {}};
    if (request.target == "/b?from=a") return {200, "arrived", {}, {}};
    if (request.target == "/loop") return {302, "", {{"Location", "/loop"}}, {}};
    if (request.target == "/see-other") return {303, "", {{"Location", "/echo"}}, {}};
    // An empty body still leaves the space after the method, hence the "GET " expected after a
    // 303.
    if (request.target == "/echo") return {200, request.method + " " + request.body, {}, {}};
    if (request.target == "/slow") return {200, "late", {}, 3s};
    return {404, "nope", {}, {}};
}

class HttpTest : public ::testing::Test {
protected:
    HttpTest() { server.OnHttp(Route); }

    std::shared_ptr<HttpRequest> Fetch(Http& http, const std::string& path) {
        auto request = http.Get(server.Url(path));
        // ASSERT_TRUE cannot be used in a function that returns a value, so after a timeout the
        // caller gets an unfinished request and a recorded failure.
        EXPECT_TRUE(PumpUntil(queue, [&] { return request->done(); })) << path;
        return request;
    }

    // The clients are created inside the tests and so are gone before this queue, to which they
    // deliver.
    MainThreadQueue queue;
    TestServer server;
};

TEST_F(HttpTest, GetDeliversTextBytesAndStatusOnTheGameThread) {
    Http http(queue);
    std::vector<std::string> finished;
    const auto game_thread = std::this_thread::get_id();
    // Runs while the test pumps the queue, on the same thread, so finished needs no lock.
    auto callback = [&](const HttpRequest& r) {
        EXPECT_EQ(std::this_thread::get_id(), game_thread);
        finished.push_back(r.url());
    };
    auto text = http.Get(server.Url("/text"), callback);
    auto bytes = http.Get(server.Url("/bytes"), callback);
    auto missing = http.Get(server.Url("/missing"), callback);
    // Holds however fast the server answers, since nothing has drained the queue yet.
    EXPECT_FALSE(text->done());
    ASSERT_TRUE(PumpUntil(queue, [&] { return finished.size() == 3; }));

    EXPECT_TRUE(text->ok());
    EXPECT_EQ(text->status(), 200);
    EXPECT_EQ(text->text(), "hello");
    ASSERT_EQ(bytes->bytes().size(), 3u);
    // These comparisons need unsigned bytes: a signed 0xFF would read as -1. The zero in the
    // middle must not end the body.
    EXPECT_EQ(bytes->bytes()[0], 0xFF);
    EXPECT_EQ(bytes->bytes()[1], 0x00);
    EXPECT_EQ(bytes->bytes()[2], 0xD8);
    EXPECT_FALSE(missing->ok());
    EXPECT_EQ(missing->status(), 404);
    EXPECT_EQ(missing->text(), "nope");
    EXPECT_EQ(missing->error(), "HTTP 404 Not Found");
}

TEST_F(HttpTest, ALargeBodyArrivesWhole) {
    Http http(queue);
    auto large = Fetch(http, "/large");
    EXPECT_TRUE(large->ok());
    // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of 300000 bytes.
    EXPECT_TRUE(large->text() == LargeBody()) << "the body differs from what was sent";
}

TEST_F(HttpTest, PostFormSendsEncodedFields) {
    Http http(queue);
    auto request = http.PostForm(server.Url("/echo"), {{"promo_kod", "A B&C=\xD0\x9F"}});
    ASSERT_TRUE(PumpUntil(queue, [&] { return request->done(); }));
    // Escaping & and = keeps the value from splitting into further fields. The body is 10 bytes
    // for "promo_kod=" plus 16 for the value, the 26 expected in content-length.
    EXPECT_EQ(request->text(), "POST promo_kod=A+B%26C%3D%D0%9F");
    const TestRequest seen = server.Requests().back();
    EXPECT_EQ(seen.headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.headers.at("content-length"), "26");
}

TEST_F(HttpTest, FollowsRedirectsUpToTheLimit) {
    Http http(queue, WithRedirects(3));
    auto followed = Fetch(http, "/a");
    EXPECT_TRUE(followed->ok());
    EXPECT_EQ(followed->text(), "arrived");

    auto loop = Fetch(http, "/loop");
    EXPECT_FALSE(loop->ok());
    EXPECT_EQ(loop->error(), "too many redirects (more than 3)");
    size_t loop_hits = 0;
    for (const auto& r : server.Requests()) loop_hits += r.target == "/loop";
    // The first request and three followed redirects; the fourth 302 ends the request without
    // another try.
    EXPECT_EQ(loop_hits, 4u);

    // 303 turns a POST into a GET without body.
    auto see_other = http.PostForm(server.Url("/see-other"), {{"k", "v"}});
    ASSERT_TRUE(PumpUntil(queue, [&] { return see_other->done(); }));
    EXPECT_EQ(see_other->text(), "GET ");
}

TEST_F(HttpTest, FailuresCarryAClearError) {
    Http http(queue, WithTimeout(200ms));
    auto slow = Fetch(http, "/slow");
    EXPECT_EQ(slow->status(), 0);
    EXPECT_EQ(slow->error(), "timed out after 200 ms");

    // An unusable address still yields a request object, and the error is read from it like any
    // other failure.
    auto bad = http.Get("nope://host/");
    std::uint16_t closed_port = 0;
    {
        // The inner scope ends this server, so nothing listens on its port when the request goes
        // out.
        TestServer gone;
        closed_port = gone.Port();
    }
    auto refused = http.Get("http://127.0.0.1:" + std::to_string(closed_port) + "/");
    ASSERT_TRUE(PumpUntil(queue, [&] { return bad->done() && refused->done(); }));
    EXPECT_EQ(bad->error(), "bad address: unsupported scheme: nope");
    EXPECT_NE(refused->error().find("cannot connect to 127.0.0.1:"), std::string::npos)
        << refused->error();
}

TEST_F(HttpTest, ShuttingDownFinishesRequestsInFlight) {
    auto http = std::make_unique<Http>(queue);
    bool called = false;
    auto slow = http->Get(server.Url("/slow"), [&](const HttpRequest&) { called = true; });
    // Gives the request time to leave, so that the shutdown meets one in flight; the answer itself
    // would take 3 s.
    std::this_thread::sleep_for(50ms);
    // The destructor finishes the request itself: done() holds with no pumping in between, and the
    // later Drain shows that the callback is dropped, not postponed.
    http.reset();
    EXPECT_TRUE(slow->done());
    EXPECT_EQ(slow->error(), "cancelled: the HTTP client shut down");
    queue.Drain();
    EXPECT_FALSE(called);
}

class HttpsTest : public ::testing::Test {
protected:
    MainThreadQueue queue;
};

TEST_F(HttpsTest, VerifiesTheCertificateAndSendsTheServerName) {
    const auto cert = test::MakeTestCertificate("localhost");
    TestServer server(cert.cert_pem, cert.key_pem);
    server.OnHttp([](const TestRequest&) { return TestResponse{200, "secret", {}, {}}; });

    Http trusting(queue, Trusting(cert.cert_pem));
    auto ok = trusting.Get(server.Url("/", "localhost"));
    // The same certificate presented for a name it does not carry.
    auto wrong_name = trusting.Get(server.Url("/", "127.0.0.1"));
    // Has no extra root, so the matching name alone must not be enough.
    Http strict(queue);
    auto untrusted = strict.Get(server.Url("/", "localhost"));
    ASSERT_TRUE(
        PumpUntil(queue, [&] { return ok->done() && wrong_name->done() && untrusted->done(); }));

    EXPECT_TRUE(ok->ok()) << ok->error();
    EXPECT_EQ(ok->text(), "secret");
    EXPECT_EQ(server.Requests().at(0).server_name, "localhost");
    for (const auto& failed : {wrong_name, untrusted}) {
        EXPECT_EQ(failed->status(), 0);
        EXPECT_NE(failed->error().find("certificate verify failed"), std::string::npos)
            << failed->error();
    }
    // The two refused clients stopped at the TLS handshake, so no HTTP request of theirs reached
    // the server.
    EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace cr
