/*
 * Runs one hub connection as coroutines on a single background thread. Run negotiates over HTTP,
 * opens the WebSocket and exchanges the handshake, then becomes the read loop; beside it Watchdog
 * enforces the deadline of the current phase, KeepAlive queues pings and Flush writes the outgoing
 * queue. They share phase_, which moves only forward and tells a resumed coroutine whether to go
 * on. The public calls post their work to that thread, so this state needs no lock. Finish ends
 * the session and reports why.
 */
#include "platform/hub/HubSession.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/websocket/error.hpp>
#include <deque>

#include "platform/http/HttpExchange.h"
#include "platform/http/IoThread.h"
#include "platform/hub/HubSocket.h"
#include "platform/hub/Negotiation.h"
#include "signalr/HubProtocol.h"

namespace cr {
namespace asio = boost::asio;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kMaxNegotiateBytes = 64u << 10;
constexpr std::size_t kMaxHandshakeBytes = 64u << 10;
// The error of the completion that answers an invocation expecting a result: we return none.
constexpr const char* kNoResult = "Client didn't provide a result.";

// What the log says of a bad record: its size, never its text, which may carry credentials.
std::string Size(std::string_view text) {
    return std::to_string(text.size()) + " bytes";
}

using Events = HubLink::Events;

// One connection attempt and its life, on the I/O thread. Every step checks the phase after
// each wait, because Stop or a time-out may have ended the session meanwhile.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(asio::io_context& io, HubOptions options, Events events)
        : io_(io),
          options_(std::move(options)),
          events_(std::move(events)),
          watchdog_(io),
          keep_alive_(io) {}

    // The posted closure keeps the session alive until it runs. A second Start, or one that comes
    // after Stop, finds the phase past Idle in Run and does nothing.
    void Start() {
        asio::post(io_, [self = shared_from_this()] { self->Spawn(self->Run()); });
    }

    // The phase is tested when the closure runs, not at the call: an invocation that gets there
    // before the handshake is done, or once closing has begun, is dropped.
    void Invoke(std::string target, nlohmann::ordered_json arguments) {
        asio::post(io_, [self = shared_from_this(), target = std::move(target),
                         arguments = std::move(arguments)] {
            if (self->phase_ == Phase::Connected)
                self->Enqueue(signalr::Invocation(target, arguments));
        });
    }

    void Stop() {
        asio::post(io_, [self = shared_from_this()] { self->Shutdown(); });
    }

private:
    enum class Phase { Idle, Starting, Connected, Closing, Finished };

    // The completion handler holds a reference to the session, so the members that a coroutine
    // uses outlive it. An exception that escapes a coroutine arrives here and ends the session
    // through Finish instead of vanishing with the coroutine.
    void Spawn(asio::awaitable<void> work) {
        asio::co_spawn(io_, std::move(work),
                       [self = shared_from_this()](std::exception_ptr failure) {
                           if (!failure) return;
                           try {
                               std::rethrow_exception(failure);
                           } catch (const std::exception& e) {
                               self->Finish(std::string("hub client failure: ") + e.what());
                           } catch (...) {
                               self->Finish("hub client failure");
                           }
                       });
    }

    // Cancelling only queues the watchdog's wake-up, which runs after the current handler gives up
    // the thread. So a caller may set the times of the new phase just after this call, provided
    // that no wait comes in between.
    void SetPhase(Phase phase) {
        phase_ = phase;
        watchdog_.cancel();  // the watchdog picks up the deadline of the new phase
    }

    asio::awaitable<void> Run() {
        if (phase_ != Phase::Idle) co_return;
        SetPhase(Phase::Starting);
        // One budget covers negotiation with its redirects, the dialing, the upgrade and the
        // handshake. It must be set before the watchdog is spawned, which reads it first thing.
        start_deadline_ = Clock::now() + options_.connect_timeout;
        Spawn(Watchdog());

        std::string error;
        tls_ = MakeTlsContext(options_.extra_root_pem, error);
        std::optional<Url> url = Url::Parse(options_.url, &error);
        if (!tls_ || !url) co_return Finish("cannot start the hub connection: " + error);
        std::string access_token = options_.access_token;
        std::string connection_token;
        error = co_await Negotiate(*url, access_token, connection_token);
        if (phase_ != Phase::Starting) co_return;  // stopped or timed out meanwhile
        if (!error.empty()) co_return Finish(error);

        socket_ = std::make_unique<HubSocket>(io_.get_executor(), tls_, options_.max_message_bytes);
        // Arguments of a co_await are named locals: GCC 12 mishandles temporaries there.
        const Url socket_url = negotiation::ConnectUrl(*url, connection_token);
        error = co_await socket_->Open(socket_url, access_token);
        if (phase_ != Phase::Starting) co_return;
        if (!error.empty()) co_return Finish(error);

        std::string rest;
        error = co_await Handshake(rest);
        // Without this test, a handshake that completes just as Finish ran would set the phase
        // back to Connected on an aborted socket.
        if (phase_ != Phase::Starting) co_return;
        if (!error.empty()) co_return Finish(error);

        SetPhase(Phase::Connected);
        last_received_ = Clock::now();
        events_.connected();
        Spawn(KeepAlive());
        HandleMessage(rest);  // records that shared a message with the handshake response
        co_await ReadLoop();
    }

    // Follows the redirects given in reply bodies until an answer carries a connection token. url
    // and access_token change in place, so the caller opens the socket with the last ones. The
    // result is also empty when the session ended during the wait, so the caller has to test the
    // phase before using connection_token.
    asio::awaitable<std::string> Negotiate(Url& url, std::string& access_token,
                                           std::string& connection_token) {
        for (int redirects = 0;;) {
            HttpCall call;
            call.method = "POST";
            call.url = negotiation::NegotiateUrl(url).ToString();
            call.max_redirects = 0;
            call.timeout = options_.connect_timeout;
            call.max_body_bytes = kMaxNegotiateBytes;
            if (!access_token.empty())
                call.headers.emplace_back("Authorization", "Bearer " + access_token);
            // Held in a member for the length of the request, so that Finish can cancel it.
            exchange_ = std::make_shared<HttpExchange>(io_.get_executor(), tls_);
            HttpReply reply = co_await exchange_->Run(std::move(call));
            exchange_.reset();
            if (phase_ != Phase::Starting) co_return "";
            if (reply.status == 0) co_return "Negotiate failed: " + reply.error;
            if (reply.status != 200)
                co_return "Unexpected status code returned from negotiate '" +
                    std::to_string(reply.status) + "'";

            negotiation::Reply answer = negotiation::Parse(reply.body);
            if (!answer.error.empty()) co_return answer.error;
            if (answer.redirect_url.empty()) {
                connection_token = std::move(answer.connection_token);
                co_return "";
            }
            // With max_redirects at 2, the counter reads 1 and 2 for the first two redirects,
            // which are followed, and 3 for the next, which fails.
            if (++redirects > options_.max_redirects)
                co_return "Negotiate redirection limit exceeded.";
            std::string error;
            std::optional<Url> next = Url::Parse(answer.redirect_url, &error);
            if (!next) co_return "Negotiate redirected to a bad address: " + error;
            url = std::move(*next);
            if (answer.access_token) access_token = std::move(*answer.access_token);
            events_.state(ConnectionState::Redirected);
            events_.state(ConnectionState::Negotiating);
        }
    }

    // Collects messages until a separator turns up, as the response may be split over several. If
    // {} arrives with its separator and a ping behind it, the separator is at 2, the response is
    // the first two characters and rest takes the ping from offset 3 on.
    asio::awaitable<std::string> Handshake(std::string& rest) {
        const std::string request = signalr::HandshakeRequestRecord();
        error_code ec = co_await socket_->Write(request);
        last_sent_ = Clock::now();
        if (ec) co_return "Sending the handshake failed: " + ec.message();
        std::string received;
        for (;;) {
            std::string message;
            ec = co_await socket_->Read(message);
            if (ec)
                co_return "The server disconnected before the handshake completed: " + ec.message();
            received += message;
            std::size_t end = received.find(signalr::kRecordSeparator);
            if (end != std::string::npos) {
                rest = received.substr(end + 1);
                co_return signalr::HandshakeResponseError(
                    std::string_view(received).substr(0, end));
            }
            if (received.size() > kMaxHandshakeBytes)
                co_return "The handshake response is too long.";
        }
    }

    asio::awaitable<void> ReadLoop() {
        for (;;) {
            std::string message;
            error_code ec = co_await socket_->Read(message);
            if (phase_ == Phase::Finished) co_return;
            if (ec) {
                // The socket is expected to end while closing, so the stored reason is reported,
                // empty after our own Stop, and not the read error.
                if (phase_ == Phase::Closing) {
                    Finish(close_error_);
                } else if (ec == boost::beast::websocket::error::closed) {
                    Finish(socket_->CloseReason());
                } else {
                    Finish("Connection lost: " + ec.message());
                }
                co_return;
            }
            last_received_ = Clock::now();
            HandleMessage(message);
        }
    }

    // A record never spans the frames of the hub: the end of a frame that is not a whole
    // record is dropped.
    void HandleMessage(std::string_view message) {
        signalr::RecordReader records;
        records.Append(message);
        // The loop stops as soon as a record ends the Connected phase: what follows a close record
        // in the same message is neither handled nor logged.
        while (phase_ == Phase::Connected) {
            auto record = records.Next();
            if (!record) break;
            HandleRecord(*record);
        }
        if (phase_ == Phase::Connected && records.Pending() > 0) {
            Log("Ignored the end of a hub message that is not a whole record: " +
                std::to_string(records.Pending()) + " bytes");
        }
    }

    void HandleRecord(std::string_view record) {
        std::string error;
        auto message = signalr::ParseMessage(record, error);
        if (!message) {
            Log("Malformed message from the hub (" + error + "): " + Size(record));
            return;
        }
        switch (static_cast<signalr::MessageType>(message->type)) {
            case signalr::MessageType::Invocation:
                if (message->invocationId)
                    Enqueue(signalr::Completion(*message->invocationId, kNoResult));
                events_.invocation(std::move(message->target), std::move(message->arguments));
                break;
            case signalr::MessageType::Close:
                BeginClose(message->error && !message->error->empty()
                               ? "Server returned an error on close: " + *message->error
                               : "",
                           false);
                break;
            default:  // pings, completions, streams: nothing the game uses
                break;
        }
    }

    // Callers make sure that the phase is Connected. last_sent_ moves on queueing and not on
    // writing, so KeepAlive sees its next time ahead at once and doesn't queue more pings while
    // one waits.
    void Enqueue(std::string record) {
        outbox_.push_back(std::move(record));
        last_sent_ = Clock::now();
        if (!writing_) {
            writing_ = true;
            Spawn(Flush());
        }
    }

    // The one writer: sends the queued records in order, then the close frame when closing.
    asio::awaitable<void> Flush() {
        while (!outbox_.empty() && phase_ != Phase::Finished) {
            // Write only refers to the text, so the record stays at the front until it is sent.
            // Records queued meanwhile don't disturb it, as push_back on a deque keeps references
            // to its elements valid.
            error_code ec = co_await socket_->Write(outbox_.front());
            if (ec) {
                writing_ = false;
                Finish(phase_ == Phase::Closing ? close_error_
                                                : "Connection lost: " + ec.message());
                co_return;
            }
            outbox_.pop_front();
        }
        if (phase_ == Phase::Closing && !close_sent_) {
            close_sent_ = true;
            co_await socket_->Close();
        }
        // While connected, no wait lies between the loop's last look at the queue and this line,
        // and once closing nothing more is queued. So no record is left waiting with no writer
        // running.
        writing_ = false;
    }

    // Starts an orderly end: Flush empties the queue and sends the close frame, then ReadLoop sees
    // the socket end and calls Finish, or the watchdog does so at closing_deadline_. The error is
    // kept for that moment. A Flush already running notices the new phase by itself, so a second
    // one isn't started.
    void BeginClose(std::string error, bool send_close_message) {
        if (phase_ != Phase::Connected) return;
        SetPhase(Phase::Closing);
        closing_deadline_ = Clock::now() + options_.close_timeout;
        close_error_ = std::move(error);
        events_.state(ConnectionState::CloseInitiated);
        if (send_close_message) outbox_.push_back(signalr::Close());
        if (!writing_) {
            writing_ = true;
            Spawn(Flush());
        }
    }

    void Shutdown() {
        if (phase_ == Phase::Connected) {
            BeginClose("", true);
        } else if (phase_ != Phase::Closing) {
            Finish("");
        }
    }

    asio::awaitable<void> KeepAlive() {
        while (phase_ == Phase::Connected) {
            // With an interval of 15 s and a record sent at 0 s, the timer is set for 15 s. A
            // record queued at 10 s leaves it alone: the loop wakes at 15 s, finds the ping due at
            // 25 s and waits again.
            keep_alive_.expires_at(last_sent_ + options_.keep_alive);
            co_await keep_alive_.async_wait(kNoThrow);
            if (phase_ == Phase::Connected && Clock::now() >= last_sent_ + options_.keep_alive)
                Enqueue(signalr::Ping());
        }
    }

    Clock::time_point Deadline() const {
        switch (phase_) {
            case Phase::Connected:
                return last_received_ + options_.server_timeout;
            case Phase::Closing:
                return closing_deadline_;
            default:
                return start_deadline_;
        }
    }

    asio::awaitable<void> Watchdog() {
        while (phase_ != Phase::Finished) {
            if (Clock::now() >= Deadline()) {
                if (phase_ == Phase::Connected) {
                    Finish("Server timeout elapsed without receiving a message from the server.");
                } else if (phase_ == Phase::Closing) {
                    Finish(close_error_);
                } else {
                    Finish("Connecting timed out after " +
                           std::to_string(options_.connect_timeout.count()) + " ms.");
                }
                co_return;
            }
            // A received message moves the deadline but not the timer. With a server timeout of 30
            // s and a message at 20 s, the wait ends at 30 s, the test finds 50 s and the loop
            // sleeps on.
            watchdog_.expires_at(Deadline());
            co_await watchdog_.async_wait(kNoThrow);
        }
    }

    // Several coroutines may get here for the same failure; only the first call counts, so closed
    // is raised once, with the first reason. The phase is set before anything is cancelled, so a
    // coroutine that wakes finds Finished and leaves.
    void Finish(std::string error) {
        if (phase_ == Phase::Finished) return;
        SetPhase(Phase::Finished);
        keep_alive_.cancel();
        if (exchange_) exchange_->Cancel("stopped");
        if (socket_) socket_->Abort();
        events_.closed(std::move(error));
    }

    void Log(std::string line) { events_.log(std::move(line)); }

    asio::io_context& io_;
    HubOptions options_;
    Events events_;
    Phase phase_ = Phase::Idle;
    std::shared_ptr<asio::ssl::context> tls_;
    std::shared_ptr<HttpExchange> exchange_;
    std::unique_ptr<HubSocket> socket_;
    asio::steady_timer watchdog_;
    asio::steady_timer keep_alive_;
    Clock::time_point start_deadline_, closing_deadline_, last_received_, last_sent_;
    std::deque<std::string> outbox_;
    bool writing_ = false;
    bool close_sent_ = false;
    std::string close_error_;
};

// Owns the I/O thread, so the session's work ends before the link goes away.
class SessionLink final : public HubLink {
public:
    SessionLink(const HubOptions& options, Events events)
        : session_(std::make_shared<Session>(io_.Context(), options, std::move(events))) {}
    ~SessionLink() override {
        session_->Stop();
        io_.Stop();
    }

    void Start() override { session_->Start(); }
    void Invoke(std::string target, nlohmann::ordered_json arguments) override {
        session_->Invoke(std::move(target), std::move(arguments));
    }
    void Stop() override { session_->Stop(); }

private:
    // Declared before session_, which is built on its io_context and has timers there, so that it
    // is also destroyed after it.
    IoThread io_;
    std::shared_ptr<Session> session_;
};

}  // namespace

std::unique_ptr<HubLink> OpenHubSession(const HubOptions& options, HubLink::Events events) {
    return std::make_unique<SessionLink>(options, std::move(events));
}

}  // namespace cr
