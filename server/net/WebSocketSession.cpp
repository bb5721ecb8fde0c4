/*
 * Runs one SignalR connection over a WebSocket, plain or TLS, from the upgrade to the closed
 * socket. A single coroutine reads messages, cuts them into records and dispatches each in turn,
 * so a slow call holds back further reading. Outgoing records from any thread are brought onto the
 * connection's strand, queued there and written one at a time. The state flags and the queue
 * belong to that strand and have no lock. Closing is either polite, after the queue has been
 * written, or abrupt through Drop; both end the read loop, and Serve then cleans up.
 */
#include "net/WebSocketSession.h"

#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/websocket/error.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "log/Log.h"
#include "log/Metrics.h"

namespace cr::hub {
namespace {

namespace websocket = beast::websocket;

// The socket under the connection's layers.
asio::ip::tcp::socket& Socket(asio::ip::tcp::socket& socket) {
    return socket;
}
// With the overload above, Serve and Drop can treat both kinds of lowest layer alike.
asio::ip::tcp::socket& Socket(beast::tcp_stream& stream) {
    return stream.socket();
}

// Cut to tenths, not rounded: 1500 ms gives "1.5 s", 2000 ms "2 s" and 1290 ms "1.2 s".
std::string Seconds(std::chrono::milliseconds time) {
    auto tenths = time.count() / 100;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") +
           " s";
}

}  // namespace

// The invocation bucket holds two seconds' worth: with a maxRate of 50, a client may make 100
// calls at once and 50 a second after that. A maxRate of 0 lifts the limit.
template <class Stream>
WebSocketSession<Stream>::WebSocketSession(Stream stream, std::string connectionId,
                                           std::string remote, SessionContext context)
    : ws_(std::move(stream)),
      connectionId_(std::move(connectionId)),
      remote_(std::move(remote)),
      context_(context),
      rate_(context.limits.maxRate, context.limits.maxRate * 2) {}

// The coroutine's frame holds self, so the session lives at least as long as Serve runs, whoever
// else lets go of it.
template <class Stream>
asio::awaitable<void> WebSocketSession<Stream>::Run(std::shared_ptr<WebSocketSession> self,
                                                    Request upgrade) {
    // NOLINTNEXTLINE(bugprone-use-after-move): clang-tidy 14 misreads the coroutine's frame
    co_await self->Serve(std::move(upgrade));
}

template <class Stream>
asio::awaitable<void> WebSocketSession<Stream>::Serve(Request upgrade) {
    const ConnectionLimits& limits = context_.limits;
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = limits.handshakeTimeout;
    timeout.idle_timeout = websocket::stream_base::none();  // the watchdog decides
    timeout.keep_alive_pings = false;
    ws_.set_option(timeout);
    ws_.read_message_max(limits.maxMessage);
    // Each record goes out as one frame instead of being split to the size of the write buffer.
    ws_.auto_fragment(false);

    beast::error_code ec;
    co_await ws_.async_accept(upgrade, asio::redirect_error(asio::use_awaitable, ec));
    // The request's headers are not needed again, and this frame lives as long as the
    // connection.
    upgrade = Request();
    // The session is neither online nor watched yet, so a failed upgrade leaves nothing to undo.
    if (ec) {
        Note("upgrade failed: " + ec.message());
        co_return;
    }
    context_.hub.Online().Add(this->shared_from_this());
    // Set before the watchdogs learn of the session, since Watch measures its timeouts from these
    // times.
    started_ = lastReceived_ = lastQueued_ = Clock::now();
    Note("opened from " + remote_);
    context_.watchdogs.Add(this->weak_from_this());

    co_await ReadLoop();

    // Every way out of an accepted connection passes here, Drop included, since it makes the
    // pending read fail. With ended_ set, sends still under way to the strand are discarded when
    // they arrive there.
    ended_ = true;
    beast::error_code ignored;
    Socket(beast::get_lowest_layer(ws_)).close(ignored);
    context_.hub.Online().Remove(this);
}

template <class Stream>
asio::awaitable<void> WebSocketSession<Stream>::ReadLoop() {
    beast::flat_buffer buffer;
    for (;;) {
        beast::error_code ec;
        // Most connections wait long between messages, and a read in flight holds the room it
        // was given: one byte's while waiting, then the rest of the message at full size.
        std::size_t size =
            co_await ws_.async_read_some(buffer, 1, asio::redirect_error(asio::use_awaitable, ec));
        while (!ec && !ws_.is_message_done()) {
            size += co_await ws_.async_read_some(buffer, 0,
                                                 asio::redirect_error(asio::use_awaitable, ec));
        }
        if (ec) {
            if (ended_) co_return;  // dropped; the reason is logged
            if (ec == websocket::error::closed) {
                Note("closed");
            } else if (ec == websocket::error::message_too_big) {
                Note("closed: incoming message above " +
                     std::to_string(context_.limits.maxMessage) + " bytes");
            } else {
                Note("ended: " + ec.message());
            }
            co_return;
        }
        lastReceived_ = Clock::now();
        // Reading goes on while closing, so that the client's close frame is seen and the loop can
        // end. What else arrives is thrown away, which also keeps the buffer from growing.
        if (closing_) {
            buffer.consume(size);
            continue;
        }
        const auto* data = static_cast<const char*>(buffer.cdata().data());
        reader_.Append(std::string_view(data, buffer.size()));
        buffer.consume(size);
        // Most connections wait long between messages: no buffer is held meanwhile.
        buffer.shrink_to_fit();
        // One message may hold several records or only part of one; reader_ keeps the rest for the
        // next message. Each record is finished before the next starts, and a false from Dispatch
        // leaves the remaining ones unhandled.
        while (auto record = reader_.Next()) {
            if (!co_await Dispatch(*record)) break;
        }
        // The stream's own limit covers a single WebSocket message, but a record may spread over
        // several. With a limit of 32768, two messages of 20000 bytes without a record's end pass
        // the first check and are caught here at 40000.
        if (!closing_ && reader_.Pending() > context_.limits.maxMessage) {
            Note("unfinished record above " + std::to_string(context_.limits.maxMessage) +
                 " bytes");
            CloseAfterWrites("Connection closed with an error. The message is too large.");
        }
    }
}

// Handles the first record. On refusal the response carries the error, and because handshaken_ is
// still false CloseAfterWrites adds no Close record, which a client may not get before the
// handshake is done.
template <class Stream>
bool WebSocketSession<Stream>::Handshake(const std::string& record) {
    std::string error;
    auto request = signalr::ParseHandshake(record, error);
    if (request && request->protocol != "json") {
        error = "The protocol '" + request->protocol + "' is not supported.";
    } else if (request && request->version != 1) {
        error = "The server does not support version " + std::to_string(request->version) +
                " of the '" + request->protocol + "' protocol.";
    }
    if (!error.empty()) {
        Note("handshake refused: " + error);
        Queue(signalr::HandshakeResponse(error));
        CloseAfterWrites("");
        return false;
    }
    handshaken_ = true;
    Queue(signalr::HandshakeResponse(std::nullopt));
    return true;
}

// Returns whether ReadLoop should go on to the next record of the same message.
template <class Stream>
asio::awaitable<bool> WebSocketSession<Stream>::Dispatch(const std::string& record) {
    // The connection may have begun to close while an earlier record of this message was waiting
    // for a worker or for the store.
    if (closing_) co_return false;
    ++Metrics::Node().recordsReceived;
    if (!handshaken_) co_return Handshake(record);
    std::string error;
    auto message = signalr::ParseMessage(record, error);
    if (!message) {
        Note("malformed message: " + error);
        CloseAfterWrites("Connection closed with an error. " + error);
        co_return false;
    }
    switch (static_cast<signalr::MessageType>(message->type)) {
        case signalr::MessageType::Invocation:
            if (!rate_.Take(Clock::now())) {
                Note("closed: too many invocations");
                CloseAfterWrites("Connection closed with an error. Too many invocations.");
                co_return false;
            }
            co_await Invoke(*message);
            break;
        case signalr::MessageType::StreamInvocation:
            Reply(message->invocationId, "Streaming hub methods are not supported.");
            break;
        case signalr::MessageType::Close:
            CloseAfterWrites("");
            co_return false;
        // A ping needs no answer: ReadLoop has already noted the time of its arrival, which is all
        // that the silence check looks at.
        case signalr::MessageType::Ping:
        case signalr::MessageType::Completion:
        case signalr::MessageType::StreamItem:
        case signalr::MessageType::CancelInvocation:
            break;
        default:
            Note("message of unknown type " + std::to_string(message->type) + " ignored");
            break;
    }
    co_return true;
}

// Checks the name and the number of arguments, then runs the method where its lane says: on a
// worker, with the store's answer to follow, or right here. Errors go back as completions and
// leave the connection open.
template <class Stream>
asio::awaitable<void> WebSocketSession<Stream>::Invoke(const signalr::Message& message) {
    const Hub::Method* method = context_.hub.Find(message.target);
    if (!method) {
        ++Metrics::Node().unknownMethods;
        // The name comes from the client, so the log takes no more than 64 bytes of it.
        Note("unknown method \"" + message.target.substr(0, 64) + "\"");
        Reply(message.invocationId, "Unknown hub method '" + message.target + "'");
        co_return;
    }
    if (message.arguments.size() != method->arguments) {
        std::string text = "Invocation provides " + std::to_string(message.arguments.size()) +
                           " argument(s) but target expects " + std::to_string(method->arguments) +
                           ".";
        ++Metrics::Node().badArguments;
        Note(method->name + ": " + text);
        Reply(message.invocationId, "Failed to invoke '" + method->name + "'. " + text);
        co_return;
    }
    bool bound = false;
    // The worker gets a pointer to the arguments, not a copy. They stay valid because this
    // coroutine, and the Dispatch frame that owns the message, wait until the worker is done.
    if (method->lane == Hub::Lane::Heavy) {
        // Hashing takes tens of milliseconds: off the network threads, and this connection
        // reads nothing more until it is done.
        bound = co_await asio::co_spawn(
            context_.workers, InvokeOnWorker(this->shared_from_this(), method, &message.arguments),
            asio::use_awaitable);
    } else if (method->lane == Hub::Lane::Committed) {
        // The completion comes from Committed once the store is done; going on to the lines below
        // would answer the call a second time.
        co_await InvokeCommitted(*method, message);
        co_return;
    } else {
        bound = context_.hub.Invoke(*method, *this, message.arguments);
    }
    ++(bound ? Metrics::Node().invocations : Metrics::Node().badArguments);
    if (!bound) {
        Reply(message.invocationId, "Failed to invoke '" + method->name + "'. Invalid arguments.");
    } else if (message.invocationId) {
        Queue(signalr::Completion(*message.invocationId, std::nullopt));
    }
}

// Starts a method whose answer waits for the store and returns without waiting for it, so that
// several can be under way while reading goes on. Their number is capped by making the reader
// wait.
template <class Stream>
asio::awaitable<void> WebSocketSession<Stream>::InvokeCommitted(const Hub::Method& method,
                                                                const signalr::Message& message) {
    // With a maxCommitting of 4, the fifth call stops here and the connection reads nothing more.
    // The first finish lowers the count to 3 and resumes this coroutine, which raises it to 4
    // again.
    if (committing_ >= context_.limits.maxCommitting) {
        co_await asio::async_initiate<const asio::use_awaitable_t<>&, void()>(
            [this](auto handler) {
                // The handler can only be moved, while std::function needs something it can copy,
                // hence the shared pointer. One slot is enough because records are dispatched one
                // at a time.
                auto resume = std::make_shared<decltype(handler)>(std::move(handler));
                resumeReading_ = [resume] { (*resume)(); };
            },
            asio::use_awaitable);
    }
    ++committing_;
    // The finish comes from the store's thread: back onto this connection's strand. Each store
    // worker finishes in the order it was asked, and so do its answers.
    auto finish = [self = this->shared_from_this(),
                   invocationId = message.invocationId](std::function<void()> answer) {
        auto strand = self->ws_.get_executor();
        asio::post(strand, [self = std::move(self), invocationId = std::move(invocationId),
                            answer = std::move(answer)] { self->Committed(answer, invocationId); });
    };
    if (!context_.hub.Invoke(method, *this, message.arguments, finish)) {
        // The method did not start, so Committed will not lower the count for it.
        --committing_;
        Reply(message.invocationId, "Failed to invoke '" + method.name + "'. Invalid arguments.");
    }
}

// Runs on the strand, once for each finished commit.
template <class Stream>
void WebSocketSession<Stream>::Committed(const std::function<void()>& answer,
                                         const std::optional<std::string>& invocationId) {
    --committing_;
    // The answer runs before the completion is queued: what it sends to this connection through
    // Send is queued in place, so the client gets it ahead of the completion.
    if (answer) answer();
    if (invocationId) Queue(signalr::Completion(*invocationId, std::nullopt));
    // The slot is emptied before the reader goes on, as the next full house will fill it again.
    // The resumption is posted, so the read loop does not run inside this call.
    if (resumeReading_) asio::post(ws_.get_executor(), std::exchange(resumeReading_, nullptr));
}

// Runs on a worker thread, off the strand. The method must reach the connection through Send,
// SendRecord or Close, which bring their work back to the strand.
template <class Stream>
asio::awaitable<bool> WebSocketSession<Stream>::InvokeOnWorker(
    std::shared_ptr<WebSocketSession> self, const Hub::Method* method, const Json* arguments) {
    co_return self->context_.hub.Invoke(*method, *self, *arguments);
}

template <class Stream>
void WebSocketSession<Stream>::Reply(const std::optional<std::string>& invocationId,
                                     const std::string& error) {
    // Without an id the caller waits for nothing: the protocol leaves the error unreported.
    if (invocationId) Queue(signalr::Completion(*invocationId, error));
}

// May be called from any thread. The record is serialized on the calling thread, and only the
// queueing moves to the strand; a caller already there has it queued before this returns.
template <class Stream>
void WebSocketSession<Stream>::Send(const std::string& target, Json arguments) {
    asio::dispatch(ws_.get_executor(), [self = this->shared_from_this(),
                                        record = signalr::Invocation(target, arguments)]() mutable {
        self->Queue(std::move(record));
    });
}

template <class Stream>
void WebSocketSession<Stream>::Close(const std::string& error) {
    asio::dispatch(ws_.get_executor(),
                   [self = this->shared_from_this(), error] { self->CloseAfterWrites(error); });
}

// A broadcast hands the same record to many connections: each queue holds a pointer to one shared
// text.
template <class Stream>
void WebSocketSession<Stream>::SendRecord(SharedRecord record) {
    // Posted rather than run in place, so a broadcast's sends spread over the network threads;
    // on this connection's own strand it goes in line at once, like Send.
    if (OnStrand()) return Queue(std::move(record));
    asio::post(ws_.get_executor(),
               [self = this->shared_from_this(), record = std::move(record)]() mutable {
                   self->Queue(std::move(record));
               });
}

template <class Stream>
bool WebSocketSession<Stream>::OnStrand() {
    // Held here: target points into the executor, which get_executor returns by value.
    const auto executor = ws_.get_executor();
    // If the executor holds no such strand, the answer is false and SendRecord posts, which is
    // correct in either case.
    const auto* strand = executor.template target<asio::strand<asio::io_context::executor_type>>();
    return strand && strand->running_in_this_thread();
}

template <class Stream>
void WebSocketSession<Stream>::Queue(std::string record) {
    Queue(std::make_shared<const std::string>(std::move(record)));
}

// Runs on the strand. Once the connection is closing or ended, records are silently discarded, so
// nothing follows the Close record.
template <class Stream>
void WebSocketSession<Stream>::Queue(SharedRecord record) {
    if (closing_ || ended_) return;
    ++Metrics::Node().recordsSent;
    const std::size_t limit = context_.limits.sendBuffer;
    queuedBytes_ += record->size();
    queue_.push_back(std::move(record));
    lastQueued_ = Clock::now();
    // Two limits: with a sendBuffer of 1000 bytes, 1500 waiting bytes only start the slow-client
    // clock, while more than 4000 drop the connection at once. The clock keeps its first start
    // until the queue is back at 1000 or less.
    if (queuedBytes_ > limit) {
        if (!fullSince_) fullSince_ = lastQueued_;
        if (queuedBytes_ > 4 * limit) return Drop("send buffer overflow");
    }
    WriteNext();
}

// Waits until at least 64 slots, and at least half the queue, are written, so that moving the rest
// stays cheap. With 200 slots nothing happens at 64 written; at 100 the other 100 move to the
// front.
template <class Stream>
void WebSocketSession<Stream>::DropWritten() {
    // A connection that never runs dry still gives back the slots of what went out.
    if (written_ < 64 || written_ * 2 < queue_.size()) return;
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(written_));
    written_ = 0;
}

// Keeps a single write in flight, as Beast requires; its completion calls back here for the next
// record. Calls made in the meantime return at once.
template <class Stream>
void WebSocketSession<Stream>::WriteNext() {
    if (writing_ || ended_) return;
    if (written_ == queue_.size()) {
        queue_.clear();
        written_ = 0;
        // The close frame goes out only when the queue has run dry, so records queued earlier
        // still arrive. closeStarted_ keeps later calls from starting a second close.
        if (closing_ && !closeStarted_) {
            closeStarted_ = true;
            ws_.async_close(websocket::close_code::normal,
                            [self = this->shared_from_this()](beast::error_code) {});
        }
        return;
    }
    writing_ = true;
    ws_.text(true);
    // The bytes are not copied: the slot in queue_ keeps the record alive until the handler
    // releases it. The handler's self does the same for the session.
    ws_.async_write(asio::buffer(*queue_[written_]),
                    [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                        self->writing_ = false;
                        if (ec || self->ended_) return;
                        // Bytes count until they are written, so the record in flight is part of
                        // the total. The size is read before the slot is released.
                        self->queuedBytes_ -= self->queue_[self->written_]->size();
                        self->queue_[self->written_++].reset();
                        self->DropWritten();
                        if (self->queuedBytes_ <= self->context_.limits.sendBuffer) {
                            self->fullSince_.reset();
                        }
                        self->WriteNext();
                    });
}

// Only the first call counts; later ones return, so the first error is the one the client sees.
template <class Stream>
void WebSocketSession<Stream>::CloseAfterWrites(const std::string& error) {
    if (closing_ || ended_) return;
    if (!error.empty()) ++Metrics::Node().closedWithError;
    // Queued before closing_ is set, because Queue refuses everything afterwards.
    if (handshaken_) {
        Queue(signalr::Close(error.empty() ? std::nullopt : std::optional<std::string>(error)));
    }
    closing_ = true;
    closingSince_ = Clock::now();
    // With nothing queued or being written, no completion would come to start the close, so it is
    // started from here.
    WriteNext();
}

// Runs on the strand. Cuts the connection without a close frame, since a client that is silent or
// not reading may never take one. Removal from the online list is left to Serve, when its read
// fails.
template <class Stream>
void WebSocketSession<Stream>::Drop(const std::string& why) {
    if (ended_) return;
    ++Metrics::Node().dropped;
    Note("dropped: " + why);
    // Set before the socket is shut down, so that ReadLoop takes the failed read for a drop and
    // logs no second reason.
    ended_ = true;
    closing_ = true;
    beast::error_code ignored;
    Socket(beast::get_lowest_layer(ws_)).shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    Socket(beast::get_lowest_layer(ws_)).close(ignored);
}

template <class Stream>
void WebSocketSession<Stream>::Tick() {
    // The post holds the session until the check has run.
    asio::post(ws_.get_executor(), [self = this->shared_from_this()] {
        if (!self->ended_) self->Watch();
    });
}

// The first condition that holds decides, so a tick does at most one thing. A close gets as long
// as a handshake does, and a client that stops sending is dropped even while closing.
template <class Stream>
void WebSocketSession<Stream>::Watch() {
    const ConnectionLimits& limits = context_.limits;
    auto now = Clock::now();
    if (!handshaken_ && !closing_ && now - started_ > limits.handshakeTimeout) {
        Drop("no handshake within " + Seconds(limits.handshakeTimeout));
    } else if (now - lastReceived_ > limits.silenceTimeout) {
        Drop("silent for " + Seconds(limits.silenceTimeout));
    } else if (fullSince_ && now - *fullSince_ > limits.slowClientTimeout) {
        Drop("send buffer full for " + Seconds(limits.slowClientTimeout));
    } else if (closingSince_ && now - *closingSince_ > limits.handshakeTimeout) {
        Drop("close not completed");
    } else if (handshaken_ && !closing_ && now - lastQueued_ >= limits.pingInterval) {
        // Queue renews lastQueued_, so the next ping is a full interval away, and a connection
        // with regular outgoing traffic gets none.
        Queue(signalr::Ping());
    }
}

template <class Stream>
void WebSocketSession<Stream>::Note(const std::string& what) const {
    Log::Info("connection " + connectionId_ + ": " + what);
}

// The templates are defined in this source file, so each kind of stream in use has to be
// instantiated here; a new one needs its own line.
template class WebSocketSession<asio::ip::tcp::socket>;
template class WebSocketSession<TlsStream>;

}  // namespace cr::hub
