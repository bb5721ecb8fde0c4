/*
 * Carries text messages over a WebSocket that runs on plain TCP or on TLS. Open dials a stream,
 * moves it into the matching WebSocket type and upgrades it; from then on With hands the open
 * socket to a generic lambda, so that the other operations are written once for both. Socket
 * errors come back as values, not exceptions. No time limit is set here: a caller that has waited
 * long enough calls Abort.
 */
#include "platform/hub/HubSocket.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <variant>

#include "platform/http/NetStream.h"

namespace cr {
namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using boost::system::error_code;

namespace {

using PlainSocket = websocket::stream<TcpSocket>;
using SecureSocket = websocket::stream<TlsStream>;

}  // namespace

struct HubSocket::Impl {
    Impl(asio::any_io_executor e, std::shared_ptr<asio::ssl::context> t, std::size_t max)
        : resolver(e), tls(std::move(t)), max_message_bytes(max) {}

    // Runs op on whichever socket is open; both alternatives give the same awaitable type.
    // op is taken by reference: a coroutine lambda's captures live in the caller's closure,
    // which lasts until the caller's co_await is done, where a copy here would not.
    template <class Op>
    auto With(Op&& op) -> decltype(op(std::declval<PlainSocket&>())) {
        // The caller must have ruled out monostate first: std::get throws when neither socket is
        // there.
        if (auto* plain = std::get_if<PlainSocket>(&socket)) return op(*plain);
        return op(std::get<SecureSocket>(socket));
    }

    template <class Socket>
    asio::awaitable<std::string> Upgrade(Socket& ws, const Url& url, const std::string& token) {
        // Beast's own handshake and idle time limits and its pings are switched off, which leaves
        // the deadlines and pings to the hub session.
        ws.set_option(websocket::stream_base::timeout{websocket::stream_base::none(),
                                                      websocket::stream_base::none(), false});
        // The stream stores the decorator and calls it when the request is built, so it holds its
        // own copy of the token.
        ws.set_option(websocket::stream_base::decorator([token](websocket::request_type& request) {
            request.set(boost::beast::http::field::user_agent, "Caseroll");
            if (!token.empty())
                request.set(boost::beast::http::field::authorization, "Bearer " + token);
        }));
        // A longer incoming message fails the read instead of filling memory.
        ws.read_message_max(max_message_bytes);
        ws.text(true);
        auto [ec] = co_await ws.async_handshake(url.Authority(), url.Target(), kNoThrow);
        if (ec) co_return "WebSocket upgrade at " + url.Authority() + " failed: " + ec.message();
        co_return "";
    }

    asio::ip::tcp::resolver resolver;
    std::shared_ptr<asio::ssl::context> tls;
    std::size_t max_message_bytes;
    AnyStream dialing;
    std::variant<std::monostate, PlainSocket, SecureSocket> socket;
};

HubSocket::HubSocket(asio::any_io_executor executor, std::shared_ptr<asio::ssl::context> tls,
                     std::size_t max_message_bytes)
    : impl_(std::make_unique<Impl>(executor, std::move(tls), max_message_bytes)) {}

HubSocket::~HubSocket() = default;

asio::awaitable<std::string> HubSocket::Open(const Url& url, const std::string& access_token) {
    // The token becomes part of a header line, where a line break would start another header.
    if (HasLineBreak(access_token)) co_return "the access token has line breaks";
    std::string error = co_await Dial(impl_->dialing, url, impl_->resolver, *impl_->tls);
    if (!error.empty()) co_return error;
    if (auto* plain = std::get_if<TcpSocket>(&impl_->dialing)) {
        // Placed in the member before the upgrade begins, so that Abort can reach the TCP socket
        // during the WebSocket handshake. Emptying dialing then leaves that socket with one owner.
        auto& ws = impl_->socket.emplace<PlainSocket>(std::move(*plain));
        impl_->dialing = std::monostate{};
        co_return co_await impl_->Upgrade(ws, url, access_token);
    }
    auto& ws = impl_->socket.emplace<SecureSocket>(std::move(std::get<TlsStream>(impl_->dialing)));
    impl_->dialing = std::monostate{};
    co_return co_await impl_->Upgrade(ws, url, access_token);
}

asio::awaitable<error_code> HubSocket::Write(const std::string& text) {
    if (std::holds_alternative<std::monostate>(impl_->socket)) co_return asio::error::not_connected;
    co_return co_await impl_->With([&](auto& ws) -> asio::awaitable<error_code> {
        // The buffer refers to text without copying it, so the caller keeps the string alive and
        // unchanged until the write is done.
        auto [ec, written] = co_await ws.async_write(asio::buffer(text), kNoThrow);
        co_return ec;
    });
}

asio::awaitable<error_code> HubSocket::Read(std::string& message) {
    if (std::holds_alternative<std::monostate>(impl_->socket)) co_return asio::error::not_connected;
    co_return co_await impl_->With([&](auto& ws) -> asio::awaitable<error_code> {
        boost::beast::flat_buffer buffer;
        auto [ec, read] = co_await ws.async_read(buffer, kNoThrow);
        if (!ec) message = boost::beast::buffers_to_string(buffer.data());
        co_return ec;
    });
}

asio::awaitable<void> HubSocket::Close() {
    if (std::holds_alternative<std::monostate>(impl_->socket)) co_return;
    co_await impl_->With([&](auto& ws) -> asio::awaitable<void> {
        co_await ws.async_close(websocket::close_code::normal, kNoThrow);
    });
}

// Each stage of a connection has its own thing to stop: the resolver during the lookup, dialing up
// to the upgrade, the socket after that. Errors are ignored, as the connection may already be
// gone.
void HubSocket::Abort() {
    impl_->resolver.cancel();
    CloseStream(impl_->dialing);
    if (std::holds_alternative<std::monostate>(impl_->socket)) return;
    impl_->With([](auto& ws) {
        error_code ignored;
        auto& socket = boost::beast::get_lowest_layer(ws);
        socket.shutdown(TcpSocket::shutdown_both, ignored);
        socket.close(ignored);
    });
}

std::string HubSocket::CloseReason() const {
    if (std::holds_alternative<std::monostate>(impl_->socket)) return "";
    auto& self = *impl_;
    const websocket::close_reason reason = self.With([](auto& ws) { return ws.reason(); });
    if (reason.code == websocket::close_code::normal) return "";
    // Code 1001 with the reason bye gives "WebSocket closed with status code: 1001 (bye)".
    std::string text = "WebSocket closed with status code: " + std::to_string(reason.code);
    if (!reason.reason.empty())
        text += " (" + std::string(reason.reason.data(), reason.reason.size()) + ")";
    return text;
}

}  // namespace cr
