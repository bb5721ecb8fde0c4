/*
 * Carries out one HTTP call as a chain of hops. Run sets the deadline, then calls RunOnce for each
 * address, which dials, writes the request and reads the reply. A redirect hands back a location,
 * and Run adjusts the method, body and headers before going round again. Cancel works by closing
 * whatever the current step is waiting on, so that step returns an error and Run replaces it with
 * the reason for the cancel.
 */
#include "platform/http/HttpExchange.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

namespace cr {
namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;

namespace {

// Other 3xx statuses, such as 304, are handed to the caller as ordinary replies.
bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// All three parts count, so going from http to https on the same host is a change of origin.
bool SameOrigin(const Url& a, const Url& b) {
    return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

// Runs op on whichever stream is open; both alternatives give the same awaitable type.
template <class Op>
asio::awaitable<error_code> WithStream(AnyStream& stream, Op op) {
    if (auto* plain = std::get_if<TcpSocket>(&stream)) co_return co_await op(*plain);
    if (auto* secure = std::get_if<TlsStream>(&stream)) co_return co_await op(*secure);
    // Reached when neither kind of stream has been opened.
    co_return asio::error::not_connected;
}

}  // namespace

HttpExchange::HttpExchange(asio::any_io_executor executor, std::shared_ptr<asio::ssl::context> tls)
    : tls_(std::move(tls)), resolver_(executor), deadline_(executor) {}

// The first reason wins. Cancelling the resolver covers the time before a socket exists, and
// closing the stream covers connecting, the handshake, sending and reading.
void HttpExchange::Cancel(std::string reason) {
    if (!cancel_reason_.empty()) return;
    cancel_reason_ = std::move(reason);
    resolver_.cancel();
    CloseStream(stream_);
}

asio::awaitable<HttpReply> HttpExchange::Run(HttpCall call) {
    // Holds the exchange until the coroutine ends. The timer takes only a weak pointer, so a
    // waiting deadline does not keep a finished exchange alive.
    auto self = shared_from_this();
    HttpReply reply;
    // Set once, before the loop, so that all hops share the same time.
    deadline_.expires_after(call.timeout);
    deadline_.async_wait([weak = weak_from_this(), ms = call.timeout.count()](error_code ec) {
        if (ec) return;
        if (auto exchange = weak.lock())
            exchange->Cancel("timed out after " + std::to_string(ms) + " ms");
    });

    std::string parse_error;
    std::optional<Url> url = Url::Parse(call.url, &parse_error);
    if (!url) reply.error = "bad address: " + parse_error;
    for (int hop = 0; url; ++hop) {
        std::string location;
        std::string error = co_await RunOnce(call, *url, reply, location);
        CloseStream(stream_);
        // Closing the socket makes the step fail with a low-level message; the stored reason, such
        // as the timeout, says what really happened.
        if (!cancel_reason_.empty()) error = cancel_reason_;
        if (!error.empty()) {
            reply.error = std::move(error);
            break;
        }
        if (location.empty()) break;
        // With a limit of 5, hops 0 to 4 may each be followed, and a sixth redirect ends the call
        // with this error.
        if (hop >= call.max_redirects) {
            reply.error =
                "too many redirects (more than " + std::to_string(call.max_redirects) + ")";
            break;
        }
        std::optional<Url> next = ResolveLocation(*url, location);
        if (!next) {
            reply.error = "bad redirect address: " + location;
            break;
        }
        // A 303 turns every method into GET, while 301 and 302 do so just for POST. With 307 and
        // 308 the method and body are sent again unchanged.
        if (reply.status == 303 ||
            ((reply.status == 301 || reply.status == 302) && call.method == "POST")) {
            call.method = "GET";
            call.body.clear();
            call.content_type.clear();
        }
        // Credentials meant for one server never travel to another.
        if (!SameOrigin(*url, *next)) {
            std::erase_if(call.headers, [](const auto& header) {
                return boost::beast::iequals(header.first, "Authorization");
            });
        }
        url = std::move(next);
        // Clears the redirect's own status and body so that they cannot show up in the final
        // result.
        reply = {};
    }
    deadline_.cancel();
    co_return reply;
}

// Returns an error only when the hop itself failed. A status from 400 up is a reply that did
// arrive, so its text goes into `reply.error` and the return value stays empty. `location` is
// filled for redirects alone.
asio::awaitable<std::string> HttpExchange::RunOnce(const HttpCall& call, const Url& url,
                                                   HttpReply& reply, std::string& location) {
    http::verb verb = http::string_to_verb(call.method);
    if (verb == http::verb::unknown) co_return "unknown method " + call.method;
    http::request<http::string_body> request{verb, url.Target(), 11};
    request.set(http::field::host, url.Authority());
    request.set(http::field::user_agent, "Caseroll");
    request.set(http::field::accept, "*/*");
    for (const auto& [name, value] : call.headers) {
        // A line break would end the header early and let the rest of the value pass as further
        // headers.
        if (HasLineBreak(name) || HasLineBreak(value))
            co_return "header " + name + " has line breaks";
        request.set(name, value);
    }
    // A POST goes in even with an empty body, so that prepare_payload sends a Content-Length of 0.
    if (verb == http::verb::post || !call.body.empty()) {
        if (!call.content_type.empty()) request.set(http::field::content_type, call.content_type);
        request.body() = call.body;
        request.prepare_payload();
    }

    std::string error = co_await Dial(stream_, url, resolver_, *tls_);
    if (!error.empty()) co_return error;

    // The lambda's references hold because this coroutine stays suspended, with its frame intact,
    // until the write is over.
    error_code ec = co_await WithStream(stream_, [&](auto& stream) -> asio::awaitable<error_code> {
        auto [write_ec, written] = co_await http::async_write(stream, request, kNoThrow);
        co_return write_ec;
    });
    if (ec) co_return "cannot send the request to " + url.Authority() + ": " + ec.message();

    http::response_parser<http::string_body> parser;
    // A body over the limit ends the read with an error rather than a shortened reply.
    parser.body_limit(call.max_body_bytes);
    boost::beast::flat_buffer buffer;
    ec = co_await WithStream(stream_, [&](auto& stream) -> asio::awaitable<error_code> {
        auto [read_ec, read] = co_await http::async_read(stream, buffer, parser, kNoThrow);
        co_return read_ec;
    });
    // Many servers drop TLS without a close_notify; a body that ends at the close is still whole.
    if (ec == asio::ssl::error::stream_truncated && parser.is_header_done() && !parser.chunked() &&
        !parser.content_length()) {
        // Replaces `ec` with the parser's own verdict, which clears the truncation error if the
        // reply may end here. Chunked replies and those with a Content-Length state where they
        // end, so for them a cut stays an error.
        parser.put_eof(ec);
    }
    if (ec) co_return "cannot read the reply of " + url.Authority() + ": " + ec.message();

    auto& response = parser.get();
    reply.status = static_cast<int>(response.result_int());  // three digits, as parsed
    reply.body = std::move(response.body());
    // A redirect without a Location header leaves this empty, and Run then treats it as the final
    // reply.
    if (IsRedirect(reply.status)) location = std::string(response[http::field::location]);
    if (location.empty() && reply.status >= 400)
        reply.error = "HTTP " + std::to_string(reply.status) + " " + std::string(response.reason());
    co_return "";
}

}  // namespace cr
