/*
 * Opens and closes the connections under an HTTP call. MakeTlsContext builds the context that TLS
 * connections share, and Dial resolves the host, connects, and for secure addresses wraps the
 * socket in TLS and shakes hands. Dial keeps the socket inside the caller's AnyStream throughout,
 * which is what lets CloseStream interrupt it from outside while it waits.
 */
#include "platform/http/NetStream.h"

#include <openssl/ssl.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>

namespace cr {
namespace asio = boost::asio;
namespace ssl = boost::asio::ssl;

// Tell failure by the null result, not by `error`: a system store that cannot be loaded sets the
// text but still gives a context, while a bad extra root gives null.
std::shared_ptr<ssl::context> MakeTlsContext(std::string_view extra_root_pem, std::string& error) {
    auto tls = std::make_shared<ssl::context>(ssl::context::tls_client);
    boost::system::error_code ec;
    tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                         ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1,
                     ec);
    tls->set_default_verify_paths(ec);
    if (ec) error = "cannot load the system certificates: " + ec.message();
    if (!extra_root_pem.empty()) {
        tls->add_certificate_authority(asio::buffer(extra_root_pem.data(), extra_root_pem.size()),
                                       ec);
        if (ec) {
            error = "cannot load the extra root certificate: " + ec.message();
            return nullptr;
        }
    }
    // Without this a client handshake goes through even when the certificate check fails.
    tls->set_verify_mode(ssl::verify_peer);
    return tls;
}

asio::awaitable<std::string> Dial(AnyStream& stream, const Url& url,
                                  asio::ip::tcp::resolver& resolver, ssl::context& tls) {
    auto executor = co_await asio::this_coro::executor;
    auto [resolve_ec, endpoints] =
        co_await resolver.async_resolve(url.host, std::to_string(url.port), kNoThrow);
    if (resolve_ec) co_return "cannot resolve " + url.host + ": " + resolve_ec.message();

    // The socket sits in the stream from the start so that a cancel can close it mid-connect.
    auto& socket = stream.emplace<TcpSocket>(executor);
    auto [connect_ec, endpoint] = co_await asio::async_connect(socket, endpoints, kNoThrow);
    if (connect_ec) co_return "cannot connect to " + url.Authority() + ": " + connect_ec.message();
    // `connect_ec` is reused only to avoid an exception; a socket that refuses the option still
    // works, so the result is not looked at.
    socket.set_option(asio::ip::tcp::no_delay(true), connect_ec);
    if (!url.Secure()) co_return "";

    // The socket has to leave the variant first: emplace destroys the alternative it holds, and
    // `socket` refers to that very object.
    TcpSocket connected = std::move(socket);
    auto& secure = stream.emplace<TlsStream>(std::move(connected), tls);
    // SNI: servers hosting several names pick the certificate by it. Never for IP literals.
    boost::system::error_code not_ip;
    asio::ip::make_address(url.host, not_ip);
    // (SSL_set_tlsext_host_name spelled out: the macro casts in the old style.)
    if (not_ip && !SSL_ctrl(secure.native_handle(), SSL_CTRL_SET_TLSEXT_HOSTNAME,
                            TLSEXT_NAMETYPE_host_name, const_cast<char*>(url.host.c_str())))
        co_return "cannot set the TLS server name for " + url.host;
    // Must be set before the handshake. Checking the chain alone would accept a valid certificate
    // issued for some other host.
    secure.set_verify_callback(ssl::host_name_verification(url.host));
    auto [handshake_ec] = co_await secure.async_handshake(ssl::stream_base::client, kNoThrow);
    if (handshake_ec)
        co_return "TLS handshake with " + url.host + " failed: " + handshake_ec.message();
    co_return "";
}

// Gives the TCP socket under either kind of stream, or null when none is open.
TcpSocket* LowestLayer(AnyStream& stream) {
    if (auto* plain = std::get_if<TcpSocket>(&stream)) return plain;
    if (auto* secure = std::get_if<TlsStream>(&stream)) return &secure->next_layer();
    return nullptr;
}

void CloseStream(AnyStream& stream) {
    if (TcpSocket* socket = LowestLayer(stream)) {
        // Errors are dropped because the socket may be unconnected or already closed, as when Run
        // closes a stream after Cancel did.
        boost::system::error_code ignored;
        socket->shutdown(TcpSocket::shutdown_both, ignored);
        socket->close(ignored);
    }
}

}  // namespace cr
