/*
 * Stores the outcome of a request once, filling all fields before the callback gets to read them.
 */
#include "platform/http/HttpRequest.h"

namespace cr {

void HttpRequest::Complete(int status, std::string body, std::string error,
                           const Callback& callback) {
    if (done_) return;
    done_ = true;
    status_ = status;
    body_ = std::move(body);
    error_ = std::move(error);
    if (callback) callback(*this);
}

}  // namespace cr
