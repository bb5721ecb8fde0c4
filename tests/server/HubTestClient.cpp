/*
 * Talks to the hub over plain HTTP and over a WebSocket, from the test's own thread. The
 * io_context of a client runs only while a call waits on it, so completion handlers run inside
 * Read, SendText or SendFragmented and need no lock. Incoming text collects in partial, is cut at
 * each 0x1e byte into records, and leaves through Next, on which NextNonPing, Expect and Quiet are
 * built. At most one read is outstanding, and it may outlive the call that started it.
 */
#include "HubTestClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>

namespace cr::hub::test {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

}  // namespace

Json NegotiateWith(unsigned short port, const std::string& target) {
    asio::io_context io;
    tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
    http::request<http::string_body> request{http::verb::post, target, 11};
    request.set(http::field::host, "127.0.0.1");
    request.prepare_payload();
    http::write(socket, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(response.result_int(), 200) << response.body();
    return ParseText(response.body());
}

RawReply RawHttp(unsigned short port, const std::string& method, const std::string& target,
                 const RawHeaders& headers, const std::string& body) {
    asio::io_context io;
    tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
    http::request<http::string_body> request;
    // Set as text, so a test can also send a method that Beast has no verb for.
    request.method_string(method);
    request.target(target);
    request.version(11);
    request.set(http::field::host, "127.0.0.1");
    // insert keeps repeated names as separate lines, where set would replace the earlier one. A
    // Host given here is therefore added to the one above.
    for (const auto& [name, value] : headers) request.insert(name, value);
    request.body() = body;
    // Has to follow the body, since Content-Length is worked out from its size.
    request.prepare_payload();
    http::write(socket, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    RawReply reply{static_cast<int>(response.result_int()), {}, response.body()};
    for (const auto& field : response) {
        std::string name(field.name_string());
        // tolower is undefined for negative values, which a plain char can hold, hence the cast.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // When a reply repeats a header, the last value stays.
        reply.headers[name] = std::string(field.value());
    }
    return reply;
}

struct HubTestClient::Impl {
    // Declared before ws, which is built on it and must be destroyed first.
    asio::io_context io;
    beast::websocket::stream<beast::tcp_stream> ws{io};
    beast::flat_buffer buffer;
    std::deque<std::string> records;
    std::string partial;
    // True from the start of a read until its handler has run; Beast allows no second read on the
    // stream in between.
    bool reading = false;
    bool closed = false;

    // Reads one WebSocket message into records; false on time-out or close.
    bool Read(std::chrono::milliseconds timeout) {
        // Once closed is set nothing resets it, so later reads fail at once.
        if (closed) return false;
        if (!reading) {
            reading = true;
            ws.async_read(buffer, [this](beast::error_code ec, std::size_t) {
                reading = false;
                // Any read error counts as closed, not only a proper close frame.
                if (ec) {
                    closed = true;
                    return;
                }
                partial += beast::buffers_to_string(buffer.data());
                buffer.consume(buffer.size());
                std::size_t end;
                // A message may hold several records or only part of one: "a", 0x1e, "b", 0x1e,
                // "c" queues a and b and leaves c in partial for the next message.
                while ((end = partial.find('\x1e')) != std::string::npos) {
                    records.push_back(partial.substr(0, end));
                    partial.erase(0, end + 1);
                }
            });
        }
        auto deadline = std::chrono::steady_clock::now() + timeout;
        // A context that ran out of work stays stopped, and without the restart run_one_until
        // would return immediately.
        io.restart();
        // A read left pending by an earlier time-out finishes in a later call.
        while (reading && std::chrono::steady_clock::now() < deadline) {
            // Runs one handler at a time, and one message can take several, so the loop watches
            // the flag and the deadline.
            io.run_one_until(deadline);
        }
        // True means that a message came, not that it completed a record, so callers check records
        // again.
        return !reading && !closed;
    }
};

HubTestClient::HubTestClient(unsigned short port, Options options)
    : impl_(std::make_unique<Impl>()) {
    std::string target = "/hub";
    if (options.negotiate) {
        token_ = NegotiateWith(port, "/hub/negotiate?negotiateVersion=1")
                     .value("connectionToken", std::string());
    }
    // An explicit id replaces the negotiated token. Negotiation still takes place unless negotiate
    // is false as well.
    if (options.id) token_ = *options.id;
    if (!token_.empty()) target += "?id=" + token_;
    beast::get_lowest_layer(impl_->ws).connect({asio::ip::make_address("127.0.0.1"), port});
    // This overload throws when the hub refuses the upgrade, so such a refusal leaves the
    // constructor as an exception.
    impl_->ws.handshake("127.0.0.1", target);
    impl_->ws.text(true);
    if (!options.handshake) return;
    SendText(std::string(R"({"protocol":"json","version":1})") + '\x1e');
    while (impl_->records.empty() && impl_->Read(5s)) {
    }
    // A constructor cannot use ASSERT, so the failure is recorded here and the next line returns
    // by itself.
    EXPECT_FALSE(impl_->records.empty()) << "no handshake reply";
    if (impl_->records.empty()) return;
    handshakeReply_ = impl_->records.front();
    impl_->records.pop_front();
}

HubTestClient::~HubTestClient() {
    // Drops the TCP connection without a WebSocket close frame. The handler of a read still
    // pending never runs, as nothing runs io after this.
    beast::error_code ignored;
    beast::get_lowest_layer(impl_->ws).socket().close(ignored);
}

void HubTestClient::SendText(const std::string& text) {
    beast::error_code ec;
    bool done = false;
    // Asynchronous because an earlier read may still be pending on the stream. Running io for the
    // write can finish that read too, and its records are then queued as usual.
    impl_->ws.async_write(asio::buffer(text), [&](beast::error_code e, std::size_t) {
        ec = e;
        done = true;
    });
    impl_->io.restart();
    while (!done) impl_->io.run_one();
}

// Ten bytes with a frameSize of 4 go out as frames of 4, 4 and 2, and only the last is marked
// final. frameSize must be above zero for the loop to advance, and an empty text sends nothing.
void HubTestClient::SendFragmented(const std::string& text, std::size_t frameSize) {
    for (std::size_t at = 0; at < text.size(); at += frameSize) {
        bool done = false;
        std::size_t size = std::min(frameSize, text.size() - at);
        impl_->ws.async_write_some(at + size == text.size(), asio::buffer(text.data() + at, size),
                                   [&](beast::error_code, std::size_t) { done = true; });
        impl_->io.restart();
        while (!done) impl_->io.run_one();
    }
}

void HubTestClient::Send(const std::string& target, Json arguments) {
    // Type 1 is an invocation in SignalR; with no invocationId, the hub is not asked for a
    // completion.
    SendText(CompactText(Json{{"type", 1}, {"target", target}, {"arguments", arguments}}) + '\x1e');
}

std::optional<Json> HubTestClient::Next(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (impl_->records.empty()) {
        // Worked out anew each round, because a Read may bring only part of a record. A record
        // already queued is returned even with a time of zero.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms || !impl_->Read(left)) return std::nullopt;
    }
    Json record = ParseText(impl_->records.front());
    impl_->records.pop_front();
    return record;
}

std::optional<Json> HubTestClient::NextNonPing(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        auto record = Next(std::max(left, 0ms));
        // Type 6 is a ping. The deadline is fixed before the loop, so a steady run of pings cannot
        // prolong the wait.
        if (!record || record->value("type", 0) != 6) return record;
    }
}

Json HubTestClient::Expect(const std::string& target, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        auto record = NextNonPing(std::max(left, 0ms));
        if (!record) {
            // Records the failure without ending the test, so the caller goes on with an empty
            // Json.
            ADD_FAILURE() << "no \"" << target << "\" from the hub";
            return Json();
        }
        // Completions have another type and land in skipped_ along with invocations of other
        // targets, in order of arrival.
        if (record->value("type", 0) == 1 && record->value("target", "") == target) {
            return (*record)["arguments"];
        }
        skipped_.push_back(*record);
    }
}

bool HubTestClient::WaitClosed(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!impl_->closed && std::chrono::steady_clock::now() < deadline) {
        impl_->records.clear();
        // Only a read's handler sets closed, so reading must go on until the error shows up. The
        // result is ignored because the loop tests the flag.
        impl_->Read(std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()));
    }
    return impl_->closed;
}

bool HubTestClient::Quiet(std::chrono::milliseconds time) {
    auto record = NextNonPing(time);
    // The record that broke the silence moves to skipped_, so a later Next does not return it. One
    // queued before the call breaks it as well.
    if (record) skipped_.push_back(*record);
    return !record && !impl_->closed;
}

}  // namespace cr::hub::test
