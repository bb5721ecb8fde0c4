#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace cr {

// The shared state of one HTTP request, read by game code on the game thread. A routine waits
// with `co_await WaitUntil([&] { return request->done(); })`.
class HttpRequest {
public:
    using Callback = std::function<void(const HttpRequest&)>;

    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    bool done() const { return done_; }
    // Finished with a reply whose status is below 400.
    bool ok() const { return done_ && error_.empty(); }
    // 0 when no reply came (bad address, refused, timed out).
    int status() const { return status_; }
    // The body, as text or as raw bytes (the same storage).
    const std::string& text() const { return body_; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }
    // Empty on success; otherwise says what went wrong ("HTTP 404 Not Found", "timed out ...").
    const std::string& error() const { return error_; }
    const std::string& url() const { return url_; }

    // Called by Http on the game thread; the first call wins, later ones are ignored.
    void Complete(int status, std::string body, std::string error, const Callback& callback);

private:
    std::string url_;
    bool done_ = false;
    int status_ = 0;
    std::string body_;
    std::string error_;
};

}  // namespace cr
