#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/models/Json.h"

namespace cr::hub::test {

using namespace std::chrono_literals;

// POSTs to the negotiate address target and returns the reply.
Json NegotiateWith(unsigned short port, const std::string& target);

struct RawReply {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};
// One HTTP/1.1 request with the target sent exactly as given, nothing normalised, with these
// header lines (a name may come more than once) and body.
using RawHeaders = std::vector<std::pair<std::string, std::string>>;
RawReply RawHttp(unsigned short port, const std::string& method, const std::string& target,
                 const RawHeaders& headers = {}, const std::string& body = {});

// A bare SignalR client for the tests: it speaks exactly what it is told, so tests can send
// what no real client would. Every wait is bounded.
class HubTestClient {
public:
    struct Options {
        bool negotiate = true;
        bool handshake = true;
        // Opens /hub?id=this instead of negotiating.
        std::optional<std::string> id;
    };

    explicit HubTestClient(unsigned short port) : HubTestClient(port, Options{}) {}
    HubTestClient(unsigned short port, Options options);
    ~HubTestClient();

    // One WebSocket text message, exactly these bytes.
    void SendText(const std::string& text);
    // The same as one WebSocket text message cut into frames of at most frameSize bytes.
    void SendFragmented(const std::string& text, std::size_t frameSize);
    // An invocation without result of a hub method.
    void Send(const std::string& target, Json arguments);

    // The next record from the hub (pings included), or nothing within the time.
    std::optional<Json> Next(std::chrono::milliseconds timeout = 5s);
    // The next invocation of the client method target, skipping pings and others; every record
    // passed over is kept in Skipped(). Fails the test when none comes.
    Json Expect(const std::string& target, std::chrono::milliseconds timeout = 5s);
    // The next record that is not a ping.
    std::optional<Json> NextNonPing(std::chrono::milliseconds timeout = 5s);
    // Whether the hub closed the connection within the time (records before are dropped).
    bool WaitClosed(std::chrono::milliseconds timeout = 5s);
    // Whether the connection stays open and quiet (pings aside) for that long.
    bool Quiet(std::chrono::milliseconds time);

    const std::vector<Json>& Skipped() const { return skipped_; }
    const std::string& HandshakeReply() const { return handshakeReply_; }
    // The connection token negotiated for this connection.
    const std::string& Token() const { return token_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<Json> skipped_;
    std::string handshakeReply_;
    std::string token_;
};

}  // namespace cr::hub::test
