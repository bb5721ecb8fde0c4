#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/MainThreadQueue.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/Url.h"

namespace cr {

struct HttpOptions {
    std::chrono::milliseconds timeout{30000};  // whole request, redirects included
    int max_redirects = 5;
    std::size_t max_body_bytes = 32u << 20;
    // An extra trusted root in PEM, beside the system's store (a private server, tests).
    std::string extra_root_pem;
};

// The game's HTTP client. Requests run on one background thread owned by the client; each
// result lands on the game thread through the main-thread queue, in the order they finish.
class Http {
public:
    explicit Http(MainThreadQueue& queue, HttpOptions options = {});
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // GET; the reply body is available as text and as bytes.
    std::shared_ptr<HttpRequest> Get(std::string url, HttpRequest::Callback callback = {});
    // POST of fields as application/x-www-form-urlencoded.
    std::shared_ptr<HttpRequest> PostForm(std::string url, const FormFields& fields,
                                          HttpRequest::Callback callback = {});

private:
    struct Impl;
    std::shared_ptr<HttpRequest> Start(std::string method, std::string url, std::string body,
                                       std::string content_type, HttpRequest::Callback callback);

    std::unique_ptr<Impl> impl_;
};

}  // namespace cr
