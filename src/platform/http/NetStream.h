#pragma once

// Internal to the network clients: includes Asio, so only their .cpp files include it.

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/http/Url.h"

namespace cr {

// Completion token of our coroutines: errors come back as values, nothing throws.
inline constexpr auto kNoThrow = boost::asio::as_tuple(boost::asio::use_awaitable);

// A header name, value or token with a line break would split the request.
inline bool HasLineBreak(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

using TcpSocket = boost::asio::ip::tcp::socket;
using TlsStream = boost::asio::ssl::stream<TcpSocket>;
// The connection of one request or one hub session: plain for http/ws, TLS for https/wss.
using AnyStream = std::variant<std::monostate, TcpSocket, TlsStream>;

// A client TLS context that verifies peers against the system's trust store, plus an optional
// extra PEM root (a private hub, or the tests' own certificate). Empty pointer and error text
// when the extra root cannot be loaded.
std::shared_ptr<boost::asio::ssl::context> MakeTlsContext(std::string_view extra_root_pem,
                                                          std::string& error);

// Resolves the url's host, connects, and for secure schemes runs the TLS handshake with SNI and
// host name verification. Returns an error text, empty on success. Cancel by calling
// resolver.cancel() and closing the lowest layer.
boost::asio::awaitable<std::string> Dial(AnyStream& stream, const Url& url,
                                         boost::asio::ip::tcp::resolver& resolver,
                                         boost::asio::ssl::context& tls);

// The TCP socket under either kind of stream; nullptr when none was opened.
TcpSocket* LowestLayer(AnyStream& stream);

// Closes the socket under the stream, ignoring errors; safe to call more than once.
void CloseStream(AnyStream& stream);

}  // namespace cr
