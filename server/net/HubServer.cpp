/*
 * Accepts connections, performs TLS when configured, and answers HTTP requests in a loop until the
 * client leaves or upgrades to a WebSocket on /hub. Each connection is a coroutine on its own
 * strand, driven by the network threads, while route handlers run on a small pool of their own so
 * that a blocking one does not hold up sockets. An upgrade moves the connection into a session and
 * ends the HTTP loop. The calls belong in the order Listen, Start, Stop; the destructor stops too.
 */
#include "net/HubServer.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <stdexcept>
#include <thread>
#include <vector>

#include "auth/Secrets.h"
#include "log/Log.h"
#include "log/Metrics.h"
#include "net/AddressList.h"
#include "net/Negotiations.h"
#include "net/WebSocketSession.h"

namespace cr::hub {
namespace {

namespace http = beast::http;
using tcp = asio::ip::tcp;

// Enough for the promo codes' store calls and the shared counts while a node is busy.
constexpr std::size_t kHttpWorkers = 2;

// Ends a detached coroutine quietly, but never silently: a fault is one line of the log.
void LogFault(std::exception_ptr fault) {
    // A coroutine that ended normally also comes here, with a null pointer.
    if (!fault) return;
    try {
        std::rethrow_exception(fault);
    } catch (const std::exception& e) {
        Log::Error(std::string("connection fault: ") + e.what());
    }
}

http::response<http::string_body> MakeResponse(const HttpReply& reply, unsigned version,
                                               bool keepAlive) {
    http::response<http::string_body> response{static_cast<http::status>(reply.status), version};
    response.set(http::field::server, "caseroll-hub");
    response.set(http::field::content_type, reply.contentType);
    response.set(http::field::cache_control, "no-cache");
    // Setting a field replaces its earlier value, so a route can override the defaults above, such
    // as the cache control.
    for (const auto& [name, value] : reply.headers) response.set(name, value);
    response.body() = reply.body;
    response.keep_alive(keepAlive);
    // Derives Content-Length from the body, so it has to follow the assignment of the body.
    response.prepare_payload();
    return response;
}

}  // namespace

// Everything the server owns. Order of declaration matters: options comes before the members whose
// initialisers read it, and io before the acceptor and the watchdogs, which are built on it and so
// are destroyed before it.
struct HubServer::Impl {
    Impl(const Hub& hub_, Options options_)
        : hub(hub_),
          options(options_),
          io(options.networkThreads),
          workers(static_cast<std::size_t>(std::max(1, options.accountWorkers))),
          httpWorkers(kHttpWorkers),
          acceptor(io),
          watchdogs(io, options.limits),
          proxies(options.trustedProxies) {
        // Capturing this is sound because the Impl sits behind a unique_ptr and keeps its address.
        routes.Add("POST", "/hub/negotiate",
                   [this](const HttpRequest& request) { return negotiations.Negotiate(request); });
        // One of the two paths is enough to get in, so that half a pair stops the start with an
        // error instead of serving plain HTTP.
        if (!options.tlsCertificate.empty() || !options.tlsKey.empty()) LoadTls();
        if (!options.clusterSecret.empty()) negotiations.SetClusterSecret(options.clusterSecret);
        if (options.sharedCounts) negotiations.ShareRate(options.sharedCounts, options.sharedKey);
    }

    void LoadTls() {
        if (options.tlsCertificate.empty() || options.tlsKey.empty()) {
            throw std::runtime_error("TLS needs both a certificate and its key");
        }
        tls.emplace(asio::ssl::context::tls_server);
        // With these versions ruled out, TLS 1.2 is the oldest a client can use.
        tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                         asio::ssl::context::no_tlsv1_1);
        beast::error_code ec;
        tls->use_certificate_chain_file(options.tlsCertificate, ec);
        if (ec)
            throw std::runtime_error("cannot read " + options.tlsCertificate + ": " + ec.message());
        // Loaded after the certificate, so OpenSSL also checks here that the two belong together.
        tls->use_private_key_file(options.tlsKey, asio::ssl::context::pem, ec);
        if (ec) throw std::runtime_error("cannot read " + options.tlsKey + ": " + ec.message());
    }

    asio::awaitable<void> Accept();
    // TLS first when the hub has a certificate, then HTTP.
    asio::awaitable<void> Open(tcp::socket socket);
    // A template because the same loop serves a plain TCP stream and a TLS stream.
    template <class Stream>
    asio::awaitable<void> Serve(Stream stream, std::string remote);
    // The connection id the upgrade may open, or nothing when its token is not live.
    std::optional<std::string> ConnectionFor(const HttpRequest& request);
    // Runs the route on the HTTP workers, off the network threads.
    static asio::awaitable<HttpReply> HandleOnWorker(const HttpRoutes* routes,
                                                     const HttpRequest* request);
    // The address the request stands for: the peer's, or the client's behind a trusted proxy.
    template <class Request>
    std::string ClientAddress(const Request& request, const std::string& peer) const;

    // Not owned: the hub must outlive the server, whose Stop still calls it.
    const Hub& hub;
    Options options;
    asio::io_context io;
    asio::thread_pool workers;
    asio::thread_pool httpWorkers;
    // Empty when the hub serves plain HTTP.
    std::optional<asio::ssl::context> tls;
    tcp::acceptor acceptor;
    Watchdogs watchdogs;
    AddressList proxies;
    Negotiations negotiations;
    HttpRoutes routes;
    std::vector<std::thread> threads;
};

template <class Request>
std::string HubServer::Impl::ClientAddress(const Request& request, const std::string& peer) const {
    // Without proxies the header has no say, so it is not even gathered.
    if (proxies.Empty()) return peer;
    std::string forwarded;
    // Repeated headers are joined in the order they came, which keeps the nearest hop last, where
    // ClientBehind starts reading.
    for (auto [field, end] = request.equal_range("X-Forwarded-For"); field != end; ++field) {
        if (!forwarded.empty()) forwarded += ',';
        forwarded.append(field->value());
    }
    return ClientBehind(proxies, peer, forwarded);
}

// Takes pointers because both objects belong to others that outlast the call: the routes to the
// Impl, the request to the Serve coroutine that waits for the result.
asio::awaitable<HttpReply> HubServer::Impl::HandleOnWorker(const HttpRoutes* routes,
                                                           const HttpRequest* request) {
    co_return routes->Handle(*request);
}

asio::awaitable<void> HubServer::Impl::Accept() {
    for (;;) {
        beast::error_code ec;
        // The new socket gets a strand of its own, so handlers of one connection do not overlap
        // although several threads run the context.
        tcp::socket socket = co_await acceptor.async_accept(
            asio::make_strand(io), asio::redirect_error(asio::use_awaitable, ec));
        // The acceptor was closed or the wait cancelled, so accepting is over; other errors are
        // treated as passing.
        if (ec == asio::error::operation_aborted || !acceptor.is_open()) co_return;
        if (ec) {
            // Out of descriptors, most likely: wait a moment rather than spin.
            Log::Error("accept failed: " + ec.message());
            asio::steady_timer pause(io, std::chrono::milliseconds(100));
            co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            continue;
        }
        // Taken beforehand, because the next call moves the socket and the order in which its
        // arguments are evaluated is not fixed.
        auto executor = socket.get_executor();
        asio::co_spawn(executor, Open(std::move(socket)), LogFault);
    }
}

// The id comes from the query. A request without one gets a fresh id, and one with an id must name
// a live negotiation.
std::optional<std::string> HubServer::Impl::ConnectionFor(const HttpRequest& request) {
    auto id = request.query.find("id");
    // A client that skips negotiation opens its connection directly.
    if (id == request.query.end()) return Secrets::NewId();
    return negotiations.Claim(id->second);
}

asio::awaitable<void> HubServer::Impl::Open(tcp::socket socket) {
    beast::error_code ec;
    // Fails when the client has already gone; the name is only a placeholder then, and the
    // connection ends at its next read.
    auto endpoint = socket.remote_endpoint(ec);
    std::string remote = ec ? "unknown" : endpoint.address().to_string();
    if (!tls) {
        co_await Serve(beast::tcp_stream(std::move(socket)), std::move(remote));
        co_return;
    }
    TlsStream stream(beast::tcp_stream(std::move(socket)), *tls);
    // Bounds the whole handshake, so a client that connects and stays mute does not hold the
    // socket. Serve sets its own deadline afterwards.
    beast::get_lowest_layer(stream).expires_after(options.limits.handshakeTimeout);
    co_await stream.async_handshake(asio::ssl::stream_base::server,
                                    asio::redirect_error(asio::use_awaitable, ec));
    if (ec) {
        Log::Info("tls from " + remote + " refused: " + ec.message());
        co_return;
    }
    co_await Serve(std::move(stream), std::move(remote));
}

template <class Stream>
asio::awaitable<void> HubServer::Impl::Serve(Stream stream, std::string remote) {
    beast::error_code ec;
    // Outlives the single request, since a read may already bring in the start of the next one.
    beast::flat_buffer buffer;
    for (;;) {
        // A parser takes one message only, so each round needs a new one.
        http::request_parser<http::string_body> parser;
        parser.body_limit(options.limits.maxHttpBody);
        parser.header_limit(16 * 1024);
        // Set anew for each request. It spans the idle wait on a kept connection, the read of
        // header and body, and the write of the reply.
        beast::get_lowest_layer(stream).expires_after(options.limits.handshakeTimeout);
        beast::error_code readError;
        co_await http::async_read(stream, buffer, parser,
                                  asio::redirect_error(asio::use_awaitable, readError));
        if (readError) {
            // A client that resets its connection between requests is done with it, as a load
            // balancer's health check is after every reply: no refusal to log.
            const bool closed = readError == http::error::end_of_stream ||
                                (readError == asio::error::connection_reset && !parser.got_some());
            if (!closed && readError != beast::error::timeout) {
                Log::Info("http request from " + remote + " refused: " + readError.message());
            }
            co_return;
        }
        auto request = parser.release();
        const std::string client = ClientAddress(request, remote);
        // The view holds copies of the strings, so it stays valid for the worker whatever happens
        // to the parsed request.
        HttpRequest view =
            HttpRoutes::Request(std::string(request.method_string()), std::string(request.target()),
                                request.body(), client);

        // Stands for an upgrade on a path other than /hub; a plain request overwrites it with its
        // route's reply.
        HttpReply reply{404, "text/plain", "Not Found"};
        if (beast::websocket::is_upgrade(request)) {
            if (view.path == "/hub") {
                auto connectionId = ConnectionFor(view);
                if (connectionId) {
                    // A session is meant to last far longer than one request, so the HTTP deadline
                    // must not stay in force over it.
                    beast::get_lowest_layer(stream).expires_never();
                    using Session = WebSocketSession<decltype(WebSocketLayer(stream))>;
                    auto session = std::make_shared<Session>(
                        WebSocketLayer(stream), std::move(*connectionId), client,
                        SessionContext{hub, options.limits, workers, watchdogs});
                    auto executor = session->get_executor();
                    asio::co_spawn(executor, Session::Run(std::move(session), std::move(request)),
                                   LogFault);
                    // The stream now belongs to the session. A successful upgrade leaves before
                    // the reply counter below, so it is not among the HTTP replies.
                    co_return;
                }
                Log::Info("websocket from " + client + " refused: no live negotiation");
                // Only the text changes; the status stays 404.
                reply.body = "No Connection with that ID";
            }
        } else {
            // This coroutine sleeps while the worker runs the handler, then goes on within its own
            // strand. An exception from the handler surfaces here, ends the connection and reaches
            // LogFault.
            reply = co_await asio::co_spawn(httpWorkers, HandleOnWorker(&routes, &view),
                                            asio::use_awaitable);
        }
        // A refused upgrade closes the connection even if the client asked to keep it.
        bool keepAlive = request.keep_alive() && !beast::websocket::is_upgrade(request);
        Metrics::Node().HttpReply(reply.status);
        auto response = MakeResponse(reply, request.version(), keepAlive);
        beast::error_code writeError;
        co_await http::async_write(stream, response,
                                   asio::redirect_error(asio::use_awaitable, writeError));
        if (writeError || !keepAlive) {
            // Only the sending side is shut, after the reply has gone out. The result is ignored,
            // as returning destroys the stream anyway.
            beast::get_lowest_layer(stream).socket().shutdown(tcp::socket::shutdown_send, ec);
            co_return;
        }
    }
}

HubServer::HubServer(const Hub& hub, Options options)
    : impl_(std::make_unique<Impl>(hub, options)) {}

HubServer::~HubServer() {
    Stop();
}

// The HTTP workers read this table without a lock, so routes have to be added before Start.
HttpRoutes& HubServer::Routes() {
    return impl_->routes;
}

// Opens the port and returns the number actually bound, which matters for port 0, where the system
// picks a free one. Clients can connect from here on, but they wait in the backlog until Start
// begins to accept.
unsigned short HubServer::Listen(const std::string& host, unsigned short port) {
    beast::error_code ec;
    auto address = asio::ip::make_address(host, ec);
    if (ec) throw std::runtime_error("not an address: " + host);
    tcp::endpoint endpoint(address, port);
    auto& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // Each step runs only if those before it succeeded, so ec still holds the first failure when
    // it is reported. The address option must be set before the bind to have an effect.
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " +
                                 ec.message());
    }
    return acceptor.local_endpoint().port();
}

void HubServer::Start() {
    // Queued before any thread starts, because run returns at once when the context has no work.
    asio::co_spawn(impl_->io, impl_->Accept(), LogFault);
    impl_->watchdogs.Start();
    for (int i = 0; i < std::max(1, impl_->options.networkThreads); ++i) {
        impl_->threads.emplace_back([this] { impl_->io.run(); });
    }
}

// Order matters. Stopping the context makes the network threads return, and joining them first
// means they can hand no more work to the pools. Joining the pools then waits for what they
// already hold. Since it joins the network threads, it must not be called from one of them. A
// second call finds nothing left to wait for.
void HubServer::Stop() {
    if (!impl_) return;
    impl_->io.stop();
    for (auto& thread : impl_->threads) thread.join();
    impl_->threads.clear();
    impl_->workers.join();
    impl_->httpWorkers.join();
    // Writes still committing answer into the stopped loop, never into a destroyed one.
    impl_->hub.Settle();
    beast::error_code ignored;
    // Closed last, when no network thread can be using it any more.
    impl_->acceptor.close(ignored);
}

}  // namespace cr::hub
