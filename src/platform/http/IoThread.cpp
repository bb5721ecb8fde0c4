#include "platform/http/IoThread.h"

#include <cstdio>
#include <exception>

namespace cr {

IoThread::IoThread() : work_(context_.get_executor()) {
    thread_ = std::thread([this] {
        // A handler that throws must not take the game down; keep serving the rest.
        for (;;) {
            try {
                context_.run();
                return;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "network thread: %s\n", e.what());
            }
        }
    });
}

IoThread::~IoThread() {
    Stop();
}

void IoThread::Stop() {
    work_.reset();
    context_.stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace cr
