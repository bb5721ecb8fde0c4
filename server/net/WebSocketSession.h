#pragma once

// Beast and Asio stay inside server/net: only HubServer.cpp and WebSocketSession.cpp include
// this header.

#include <boost/asio/awaitable.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/Hub.h"
#include "hub/HubClient.h"
#include "net/ConnectionLimits.h"
#include "net/TokenBucket.h"
#include "net/Watchdogs.h"
#include "signalr/HubProtocol.h"

namespace cr::hub {

namespace asio = boost::asio;
namespace beast = boost::beast;

// What every connection shares: the hub methods, the limits and the account workers.
struct SessionContext {
    const Hub& hub;
    const ConnectionLimits& limits;
    asio::thread_pool& workers;
    Watchdogs& watchdogs;
};

// One hub connection over WebSocket: the handshake, then records in both directions. Its
// read loop runs one invocation at a time (store writes go on while their commit is awaited,
// up to a limit, and are answered in order); sends from any thread go through its strand into a
// bounded queue with one write in flight. At each tick of the server's watchdogs it sends pings
// and drops a client that stays silent, never shakes hands or cannot keep up.
// Stream is the connection under the WebSocket: the bare TCP socket, or TLS over a TCP stream.
template <class Stream>
class WebSocketSession : public HubClient,
                         public Watched,
                         public std::enable_shared_from_this<WebSocketSession<Stream>> {
public:
    using Request = beast::http::request<beast::http::string_body>;

    WebSocketSession(Stream stream, std::string connectionId, std::string remote,
                     SessionContext context);

    auto get_executor() { return ws_.get_executor(); }
    // Accepts the upgrade and serves the connection until it ends. The session's coroutines
    // hold it through a shared pointer parameter, never a lambda capture: under GCC 12 a
    // captured pointer of a coroutine lambda run by co_spawn was released twice.
    static asio::awaitable<void> Run(std::shared_ptr<WebSocketSession> self, Request upgrade);

    void Send(const std::string& target, Json arguments) override;
    void SendRecord(SharedRecord record) override;
    void Close(const std::string& error) override;
    const std::string& ConnectionId() const override { return connectionId_; }
    const std::string& RemoteAddress() const override { return remote_; }
    void Tick() override;

private:
    using Clock = std::chrono::steady_clock;

    asio::awaitable<void> Serve(Request upgrade);
    asio::awaitable<void> ReadLoop();
    // Every tick: pings an idle client, drops one that is silent, never shakes hands or
    // cannot keep up.
    void Watch();
    // Starts a committed method; its answer and completion follow the commit (Committed).
    asio::awaitable<void> InvokeCommitted(const Hub::Method& method,
                                          const signalr::Message& message);
    static asio::awaitable<bool> InvokeOnWorker(std::shared_ptr<WebSocketSession> self,
                                                const Hub::Method* method, const Json* arguments);
    // False when the connection is to end.
    bool Handshake(const std::string& record);
    asio::awaitable<bool> Dispatch(const std::string& record);
    asio::awaitable<void> Invoke(const signalr::Message& message);
    void Reply(const std::optional<std::string>& invocationId, const std::string& error);

    // Only on the strand.
    void Committed(const std::function<void()>& answer,
                   const std::optional<std::string>& invocationId);
    void Queue(std::string record);
    void Queue(SharedRecord record);
    bool OnStrand();
    void WriteNext();
    void DropWritten();
    void CloseAfterWrites(const std::string& error);
    void Drop(const std::string& why);
    void Note(const std::string& what) const;

    beast::websocket::stream<Stream> ws_;
    std::string connectionId_;
    std::string remote_;
    SessionContext context_;
    signalr::RecordReader reader_;
    TokenBucket rate_;

    bool handshaken_ = false;
    bool closing_ = false;  // a close is queued: no further records are accepted or sent
    bool ended_ = false;
    bool writing_ = false;
    bool closeStarted_ = false;
    int committing_ = 0;
    std::function<void()> resumeReading_;  // set while reading waits for commits
    // Records not yet written, from queue_[written_] on; a vector holds nothing while empty.
    std::vector<SharedRecord> queue_;
    std::size_t written_ = 0;
    std::size_t queuedBytes_ = 0;
    Clock::time_point started_ = Clock::now();
    Clock::time_point lastReceived_ = Clock::now();
    Clock::time_point lastQueued_ = Clock::now();
    std::optional<Clock::time_point> fullSince_;
    std::optional<Clock::time_point> closingSince_;
};

using TlsStream = beast::ssl_stream<beast::tcp_stream>;
extern template class WebSocketSession<asio::ip::tcp::socket>;
extern template class WebSocketSession<TlsStream>;

// What a connection's WebSocket runs on once the upgrade request is read. Plain TCP gives up its
// beast stream for the bare socket: the stream's timers served the HTTP part only, and would
// stay with the connection for its life.
inline asio::ip::tcp::socket WebSocketLayer(beast::tcp_stream& stream) {
    return stream.release_socket();
}
inline TlsStream WebSocketLayer(TlsStream& stream) {
    return std::move(stream);
}

}  // namespace cr::hub
