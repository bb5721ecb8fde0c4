/*
 * Turns each call into a coroutine on the client's I/O thread and brings the result back through
 * the main-thread queue. Start creates the shared HttpRequest, notes it as pending and spawns
 * RunRequest, which awaits the exchange and posts a task that completes the request. The I/O
 * thread never writes to the request itself, so its fields need no lock.
 */
#include "platform/http/Http.h"

#include <boost/asio/co_spawn.hpp>
#include <exception>

#include "platform/http/HttpExchange.h"
#include "platform/http/IoThread.h"

namespace cr {
namespace asio = boost::asio;

namespace {

// The parameters are taken by value because the coroutine outlives the call to Start; its frame
// owns them until the request ends.
asio::awaitable<void> RunRequest(std::shared_ptr<HttpExchange> exchange, HttpCall call,
                                 MainThreadQueue* queue, std::shared_ptr<HttpRequest> request,
                                 HttpRequest::Callback callback) {
    HttpReply reply;
    try {
        reply = co_await exchange->Run(std::move(call));
    } catch (const std::exception& e) {
        // An exception becomes a reply with status 0, so the request still completes and a routine
        // waiting on it wakes up.
        reply = {0, {}, std::string("request failed: ") + e.what()};
    }
    queue->Post([request, callback, reply = std::move(reply)]() mutable {
        request->Complete(reply.status, std::move(reply.body), std::move(reply.error), callback);
    });
}

}  // namespace

struct Http::Impl {
    Impl(MainThreadQueue& q, HttpOptions o) : queue(q), options(std::move(o)) {
        tls = MakeTlsContext(options.extra_root_pem, tls_error);
    }

    MainThreadQueue& queue;
    HttpOptions options;
    std::shared_ptr<asio::ssl::context> tls;
    std::string tls_error;
    // Game thread only: what the destructor must finish if the thread never gets to it.
    std::vector<std::weak_ptr<HttpRequest>> pending;
    IoThread io;  // last, so the thread stops before the rest goes away
};

Http::Http(MainThreadQueue& queue, HttpOptions options)
    : impl_(std::make_unique<Impl>(queue, std::move(options))) {}

// Stop joins the thread first, so no coroutine can post while the leftovers are completed. Waiting
// routines see `done`, but no callback runs. A result already posted to the queue finds its
// request done and is ignored, callback included.
Http::~Http() {
    impl_->io.Stop();
    for (auto& weak : impl_->pending) {
        if (auto request = weak.lock())
            request->Complete(0, {}, "cancelled: the HTTP client shut down", {});
    }
}

std::shared_ptr<HttpRequest> Http::Get(std::string url, HttpRequest::Callback callback) {
    return Start("GET", std::move(url), {}, {}, std::move(callback));
}

std::shared_ptr<HttpRequest> Http::PostForm(std::string url, const FormFields& fields,
                                            HttpRequest::Callback callback) {
    return Start("POST", std::move(url), FormEncode(fields), "application/x-www-form-urlencoded",
                 std::move(callback));
}

std::shared_ptr<HttpRequest> Http::Start(std::string method, std::string url, std::string body,
                                         std::string content_type, HttpRequest::Callback callback) {
    auto request = std::make_shared<HttpRequest>(url);
    // Drops entries that are finished or no longer held, so the list does not grow with each
    // request made.
    std::erase_if(impl_->pending, [](const auto& weak) {
        auto held = weak.lock();
        return !held || held->done();
    });
    impl_->pending.push_back(request);
    // The context is null only when the extra root could not be loaded; then plain HTTP requests
    // fail too. The error takes the same queue route as a real reply.
    if (!impl_->tls) {
        impl_->queue.Post([request, callback, error = impl_->tls_error] {
            request->Complete(0, {}, error, callback);
        });
        return request;
    }

    HttpCall call;
    call.method = std::move(method);
    call.url = std::move(url);
    call.body = std::move(body);
    call.content_type = std::move(content_type);
    call.max_redirects = impl_->options.max_redirects;
    call.timeout = impl_->options.timeout;
    call.max_body_bytes = impl_->options.max_body_bytes;
    auto& context = impl_->io.Context();
    auto exchange = std::make_shared<HttpExchange>(context.get_executor(), impl_->tls);
    asio::co_spawn(context,
                   RunRequest(std::move(exchange), std::move(call), &impl_->queue, request,
                              std::move(callback)),
                   [](std::exception_ptr) {});
    return request;
}

}  // namespace cr
