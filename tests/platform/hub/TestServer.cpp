/*
 * Runs a loopback HTTP and WebSocket server as coroutines on an IoThread, while a test drives it
 * from its own thread with blocking calls. Accept starts one coroutine per connection; it reads a
 * single request, and Serve either answers it or turns the stream into a WebSocketImpl queued for
 * AcceptSocket. Impl's mutex guards the handler, the request log and that queue, while a
 * WebSocketImpl guards its own inbox and close state. TLS has to be set up before accepting
 * starts, because Accept picks the path by it.
 */
#include "platform/hub/TestServer.h"

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/use_future.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/http/IoThread.h"

namespace cr::test {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using asio::ip::tcp;

namespace {

// Makes an awaited operation return its error code first in a tuple instead of throwing, so a
// coroutine can simply end when the peer goes away.
constexpr auto kNoThrow = asio::as_tuple(asio::use_awaitable);

TestRequest ToTestRequest(const http::request<http::string_body>& request) {
    TestRequest out;
    out.method = std::string(request.method_string());
    out.target = std::string(request.target());
    out.body = request.body();
    for (const auto& field : request) {
        std::string name(field.name_string());
        // The cast to unsigned char matters: tolower is undefined for negative char values.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A repeated header keeps only its last value, as the assignment overwrites the earlier
        // one.
        out.headers[name] = std::string(field.value());
    }
    return out;
}

// One template covers plain TCP and TLS. Run is the only reader and fills the inbox on the server
// thread; the test's calls either wait on changed_ or send a step to that thread through OnServer.
template <class Stream>
class WebSocketImpl : public TestSocket,
                      public std::enable_shared_from_this<WebSocketImpl<Stream>> {
public:
    explicit WebSocketImpl(Stream stream) : ws_(std::move(stream)) {}

    // Accepts the upgrade, then hands the socket to the test (a frame written before the accept
    // finished would go out as a client's) and reads until it closes.
    asio::awaitable<void> Run(http::request<http::string_body> request,
                              std::function<void()> accepted) {
        // Keeps the object alive while the coroutine is suspended, even if the test lets go of its
        // pointer.
        auto self = this->shared_from_this();
        auto [ec] = co_await ws_.async_accept(request, kNoThrow);
        if (ec) co_return;
        accepted();
        for (;;) {
            // A fresh buffer for each message, because async_read appends to what the buffer
            // already holds.
            beast::flat_buffer buffer;
            auto [read_ec, n] = co_await ws_.async_read(buffer, kNoThrow);
            // Taken after the co_await, so the mutex is never held while the coroutine is
            // suspended.
            std::lock_guard lock(mutex_);
            if (read_ec) {
                closed_ = true;
                // The code stays 0 when the connection ended without a close frame.
                client_close_code_ = static_cast<std::uint16_t>(ws_.reason().code);
                changed_.notify_all();
                co_return;
            }
            inbox_.push_back(beast::buffers_to_string(buffer.data()));
            changed_.notify_all();
        }
    }

    std::optional<std::string> Receive(std::chrono::milliseconds timeout) override {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, timeout, [&] { return !inbox_.empty() || closed_; });
        // Messages that came before the close are still handed out: after two messages and a
        // close, two calls return text and the third returns nothing at once.
        if (inbox_.empty()) return std::nullopt;
        std::string message = std::move(inbox_.front());
        inbox_.pop_front();
        return message;
    }

    void Send(std::string text) override { SendFragments({std::move(text)}); }

    void SendFragments(std::vector<std::string> pieces) override {
        OnServer([this, pieces = std::move(pieces)]() -> asio::awaitable<void> {
            ws_.text(true);
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                // The first argument marks the final frame: three pieces pass false, false, true.
                // An empty list writes nothing.
                auto [ec, n] = co_await ws_.async_write_some(i + 1 == pieces.size(),
                                                             asio::buffer(pieces[i]), kNoThrow);
                if (ec) co_return;
            }
        });
    }

    void Close(std::uint16_t code) override {
        OnServer([this, code]() -> asio::awaitable<void> {
            // Waits for the client's answering close frame too, so a silent client holds the test
            // for OnServer's full five seconds.
            co_await ws_.async_close(websocket::close_reason(code), kNoThrow);
        });
    }

    void Drop() override {
        OnServer([this]() -> asio::awaitable<void> {
            boost::system::error_code ignored;
            // Closes the TCP socket beneath the WebSocket and TLS layers, so neither can say
            // goodbye. Run's pending read then fails, which sets closed_ and wakes the waiters.
            beast::get_lowest_layer(ws_).close(ignored);
            co_return;
        });
    }

    bool WaitClosed(std::chrono::milliseconds timeout) override {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return closed_; });
    }

    std::uint16_t ClientCloseCode() const override {
        std::lock_guard lock(mutex_);
        return client_close_code_;
    }

private:
    // Runs a step on the server thread and waits for it, so tests read top to bottom.
    template <class Step>
    void OnServer(Step step) {
        // The spawned coroutine owns self and the step, so both survive if the wait below gives
        // up. Never call this from the server thread: it would block the thread that has to run
        // the step.
        auto self = this->shared_from_this();
        asio::co_spawn(
            ws_.get_executor(),
            [self, step = std::move(step)]() -> asio::awaitable<void> { co_await step(); },
            asio::use_future)
            .wait_for(5s);
    }

    websocket::stream<Stream> ws_;
    // Guards the members below; ws_ relies on its operations running on the server thread instead.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> inbox_;
    bool closed_ = false;
    std::uint16_t client_close_code_ = 0;
};

}  // namespace

struct TestServer::Impl {
    // Declared first because the acceptor is built from its context, and so destroyed last.
    IoThread io;
    tcp::acceptor acceptor{io.Context()};
    // Null means plain HTTP.
    std::unique_ptr<asio::ssl::context> tls;
    mutable std::mutex mutex;
    std::condition_variable socket_opened;
    Handler handler = [](const TestRequest&) { return TestResponse{404, "not found", {}, {}}; };
    std::vector<TestRequest> requests;
    // Accepted sockets the test has not taken yet, oldest first.
    std::deque<std::shared_ptr<TestSocket>> sockets;

    asio::awaitable<void> Accept() {
        for (;;) {
            auto [ec, socket] = co_await acceptor.async_accept(kNoThrow);
            if (ec) co_return;
            if (tls) {
                // Detached, so a slow handshake or a delayed answer does not hold up the next
                // connection.
                asio::co_spawn(io.Context(), ServeTls(std::move(socket)), asio::detached);
            } else {
                asio::co_spawn(io.Context(), ServePlain(std::move(socket)), asio::detached);
            }
        }
    }

    asio::awaitable<void> ServeTls(tcp::socket socket) {
        asio::ssl::stream<tcp::socket> stream(std::move(socket), *tls);
        auto [ec] = co_await stream.async_handshake(asio::ssl::stream_base::server, kNoThrow);
        if (ec) co_return;
        const char* name = SSL_get_servername(stream.native_handle(), TLSEXT_NAMETYPE_host_name);
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        auto [read_ec, n] = co_await http::async_read(stream, buffer, request, kNoThrow);
        if (read_ec) co_return;
        TestRequest seen = ToTestRequest(request);
        // Copied before the stream is moved away, since the name belongs to its TLS session. It is
        // null when the client sent no SNI.
        seen.server_name = name ? name : "";
        co_await Serve(std::move(stream), std::move(request), std::move(seen));
    }

    asio::awaitable<void> ServePlain(tcp::socket socket) {
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        auto [read_ec, n] = co_await http::async_read(socket, buffer, request, kNoThrow);
        if (read_ec) co_return;
        TestRequest seen = ToTestRequest(request);
        co_await Serve(std::move(socket), std::move(request), std::move(seen));
    }

    template <class Stream>
    asio::awaitable<void> Serve(Stream stream, http::request<http::string_body> request,
                                TestRequest seen) {
        if (!websocket::is_upgrade(request)) {
            // NOLINTNEXTLINE(bugprone-use-after-move): clang-tidy 14 misreads the coroutine
            co_await Answer(stream, seen);
            co_return;
        }
        auto ws = std::make_shared<WebSocketImpl<Stream>>(std::move(stream));
        // Set before Run can publish the socket, so the test reads it without a lock.
        ws->upgrade = seen;
        {
            std::lock_guard lock(mutex);
            // Logged before the upgrade is accepted: a failed upgrade appears in Requests but
            // never in AcceptSocket.
            requests.push_back(seen);
        }
        // Named, not a temporary inside the co_await: GCC 12 destroys such temporaries twice.
        std::function<void()> accepted = [this, ws] {
            std::lock_guard lock(mutex);
            sockets.push_back(ws);
            socket_opened.notify_all();
        };
        co_await ws->Run(std::move(request), std::move(accepted));
    }

    template <class Stream>
    asio::awaitable<void> Answer(Stream& stream, const TestRequest& seen) {
        TestResponse answer;
        {
            std::lock_guard lock(mutex);
            requests.push_back(seen);
            // Runs on the server thread with the mutex held, so a handler that calls OnHttp or
            // Requests on the same server would deadlock.
            answer = handler(seen);
        }
        if (answer.delay.count() > 0) {
            // The lock is already released here, so the delay holds back this answer alone.
            asio::steady_timer timer(io.Context(), answer.delay);
            co_await timer.async_wait(kNoThrow);
        }
        http::response<http::string_body> response{static_cast<http::status>(answer.status), 11};
        for (const auto& [name, value] : answer.headers) response.set(name, value);
        response.body() = answer.body;
        // Tells the client the connection ends here, as only one request is read from it.
        response.keep_alive(false);
        // Derives Content-Length from the body, so it must follow the body assignment.
        response.prepare_payload();
        co_await http::async_write(stream, response, kNoThrow);
    }
};

TestServer::TestServer(std::string cert_pem, std::string key_pem)
    : impl_(std::make_unique<Impl>()) {
    if (!cert_pem.empty()) {
        impl_->tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
        impl_->tls->use_certificate_chain(asio::buffer(cert_pem));
        impl_->tls->use_private_key(asio::buffer(key_pem), asio::ssl::context::pem);
    }
    // Port 0 lets the system choose a free port, which Port reads back, so servers can run side by
    // side.
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    impl_->acceptor.open(endpoint.protocol());
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen();
    asio::co_spawn(impl_->io.Context(), impl_->Accept(), asio::detached);
}

TestServer::~TestServer() {
    // Has to happen before impl_ is freed, because the coroutines use Impl through plain this
    // pointers.
    impl_->io.Stop();
}

std::uint16_t TestServer::Port() const {
    return impl_->acceptor.local_endpoint().port();
}

std::string TestServer::Url(const std::string& path, const std::string& host) const {
    return std::string(impl_->tls ? "https://" : "http://") + host + ":" + std::to_string(Port()) +
           path;
}

void TestServer::OnHttp(Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handler = std::move(handler);
}

std::vector<TestRequest> TestServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    // Returns a copy, so the test can walk it while more requests arrive.
    return impl_->requests;
}

std::shared_ptr<TestSocket> TestServer::AcceptSocket(std::chrono::milliseconds timeout) {
    std::unique_lock lock(impl_->mutex);
    if (!impl_->socket_opened.wait_for(lock, timeout, [&] { return !impl_->sockets.empty(); }))
        return nullptr;
    auto socket = impl_->sockets.front();
    impl_->sockets.pop_front();
    return socket;
}

// Drains and checks before looking at the clock, so even a zero timeout gives pred one try.
bool PumpUntil(MainThreadQueue& queue, const std::function<bool()>& pred,
               std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        queue.Drain();
        if (pred()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
}

TestCertificate MakeTestCertificate(const std::string& dns_name) {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* cert = X509_new();
    // The field counts from zero: 2 means X.509 v3, which extensions need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starts an hour in the past, so a slightly slow clock still finds the certificate valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(dns_name.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    // Clients match the host name against this extension in preference to the CN.
    std::string alt_name = "DNS:" + dns_name;
    X509_EXTENSION* extension =
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, alt_name.c_str());
    X509_add_ext(cert, extension, -1);
    // X509_add_ext stored its own copy, so this one is still ours to free.
    X509_EXTENSION_free(extension);
    // Signed last, since the signature covers every field set above.
    X509_sign(cert, key, EVP_sha256());

    auto to_pem = [](auto write) {
        BIO* bio = BIO_new(BIO_s_mem());
        write(bio);
        char* data = nullptr;
        long size = BIO_ctrl(bio, BIO_CTRL_INFO, 0, &data);
        // The data pointer leads into the BIO's own memory, so the bytes are copied before
        // BIO_free.
        std::string pem(data, static_cast<std::size_t>(size));
        BIO_free(bio);
        return pem;
    };
    TestCertificate out;
    out.cert_pem = to_pem([&](BIO* bio) { PEM_write_bio_X509(bio, cert); });
    out.key_pem = to_pem([&](BIO* bio) {
        PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    });
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

}  // namespace cr::test
