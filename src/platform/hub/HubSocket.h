#pragma once

// Internal to the hub client: includes Asio, so only its .cpp files include it.

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/ssl/context.hpp>
#include <memory>
#include <string>

#include "platform/http/Url.h"

namespace cr {

// The WebSocket under a hub connection, plain or TLS, in text frames. One read and one write
// may be in flight at a time. I/O thread only.
class HubSocket {
public:
    HubSocket(boost::asio::any_io_executor executor, std::shared_ptr<boost::asio::ssl::context> tls,
              std::size_t max_message_bytes);
    ~HubSocket();

    // Connects and upgrades; returns an error text, empty on success.
    boost::asio::awaitable<std::string> Open(const Url& url, const std::string& access_token);
    boost::asio::awaitable<boost::system::error_code> Write(const std::string& text);
    // One whole message, however many frames it came in.
    boost::asio::awaitable<boost::system::error_code> Read(std::string& message);
    // Sends a normal close frame; the pending Read ends once the server's close frame arrives.
    boost::asio::awaitable<void> Close();
    // Drops the TCP connection at once; pending operations end with an error.
    void Abort();
    // Why the server closed the socket: empty for a normal closure.
    std::string CloseReason() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cr
