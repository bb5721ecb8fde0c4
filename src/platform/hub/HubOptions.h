#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace cr {

using LogSink = std::function<void(std::string_view)>;

struct HubOptions {
    std::string url;  // absolute http(s):// or ws(s):// address of the hub
    std::chrono::milliseconds keep_alive{15000};       // a ping after this long without sending
    std::chrono::milliseconds server_timeout{30000};   // lost after this long without traffic
    std::chrono::milliseconds connect_timeout{60000};  // negotiate, socket and handshake
    std::chrono::milliseconds close_timeout{5000};     // waiting for the server's close frame
    int max_redirects = 100;                           // negotiate redirects
    std::string access_token;    // sent as a Bearer token; a negotiate redirect may replace it
    std::string extra_root_pem;  // an extra trusted root for wss, beside the system's store
    std::size_t max_message_bytes = 1u << 20;
    LogSink log;  // on the game thread; empty writes to stderr
};

}  // namespace cr
