#pragma once

// A small HTTP + WebSocket server on 127.0.0.1 for the network client tests, driven from the
// test thread with blocking calls. Also the helpers those tests share.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/MainThreadQueue.h"

namespace cr::test {

using namespace std::chrono_literals;

struct TestRequest {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string server_name;  // SNI, for TLS connections
};

struct TestResponse {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds delay{0};
};

// One accepted WebSocket (the client's side of a hub connection).
class TestSocket {
public:
    virtual ~TestSocket() = default;
    // The next message the client sent, or nothing once the timeout passes or the socket closed.
    virtual std::optional<std::string> Receive(std::chrono::milliseconds timeout = 5s) = 0;
    // One text message in one frame.
    virtual void Send(std::string text) = 0;
    // One text message split into frames at the given pieces.
    virtual void SendFragments(std::vector<std::string> pieces) = 0;
    // A WebSocket close frame with this code.
    virtual void Close(std::uint16_t code = 1000) = 0;
    // Drops the TCP connection without a close frame, as a crashed server would.
    virtual void Drop() = 0;
    // Waits until the client has closed the socket (close frame or TCP).
    virtual bool WaitClosed(std::chrono::milliseconds timeout = 5s) = 0;
    // The code of the client's close frame, 0 if none came.
    virtual std::uint16_t ClientCloseCode() const = 0;

    TestRequest upgrade;  // the HTTP upgrade request
};

class TestServer {
public:
    using Handler = std::function<TestResponse(const TestRequest&)>;

    // With a certificate and key (PEM) every connection speaks TLS.
    TestServer(std::string cert_pem = "", std::string key_pem = "");
    ~TestServer();

    std::uint16_t Port() const;
    // "http://127.0.0.1:PORT" + path (or https:// with the host given).
    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const;

    // Answers every plain HTTP request; the default answers 404.
    void OnHttp(Handler handler);
    // Every HTTP request seen so far, WebSocket upgrades included, in arrival order.
    std::vector<TestRequest> Requests() const;
    // The next WebSocket a client opened, or nullptr after the timeout.
    std::shared_ptr<TestSocket> AcceptSocket(std::chrono::milliseconds timeout = 5s);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Drains the queue like the frame loop until pred holds or the timeout passes.
bool PumpUntil(MainThreadQueue& queue, const std::function<bool()>& pred,
               std::chrono::milliseconds timeout = 5s);

struct TestCertificate {
    std::string cert_pem;
    std::string key_pem;
};
// A self-signed certificate for the given DNS name, valid for a day.
TestCertificate MakeTestCertificate(const std::string& dns_name);

}  // namespace cr::test
