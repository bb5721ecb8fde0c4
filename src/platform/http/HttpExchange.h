#pragma once

// Internal to the network clients: includes Asio, so only their .cpp files include it.

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/http/NetStream.h"

namespace cr {

struct HttpCall {
    std::string method = "GET";
    std::string url;
    std::string body;
    std::string content_type;
    std::vector<std::pair<std::string, std::string>> headers;
    int max_redirects = 5;
    std::chrono::milliseconds timeout{30000};  // for the whole call, redirects included
    std::size_t max_body_bytes = 32u << 20;
};

struct HttpReply {
    int status = 0;
    std::string body;
    std::string error;  // empty on success; set for transport failures and statuses from 400 up
};

// One HTTP call on the I/O thread: connect, send, read, follow redirects, all under one deadline.
class HttpExchange : public std::enable_shared_from_this<HttpExchange> {
public:
    HttpExchange(boost::asio::any_io_executor executor,
                 std::shared_ptr<boost::asio::ssl::context> tls);

    boost::asio::awaitable<HttpReply> Run(HttpCall call);

    // Ends the call with the given error as soon as its current step returns. I/O thread only.
    void Cancel(std::string reason);

private:
    boost::asio::awaitable<std::string> RunOnce(const HttpCall& call, const Url& url,
                                                HttpReply& reply, std::string& location);

    std::shared_ptr<boost::asio::ssl::context> tls_;
    boost::asio::ip::tcp::resolver resolver_;
    boost::asio::steady_timer deadline_;
    AnyStream stream_;
    std::string cancel_reason_;
};

}  // namespace cr
