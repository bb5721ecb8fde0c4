#pragma once

// Internal to the network clients: includes Asio, so only their .cpp files include it.

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <thread>

namespace cr {

// One background thread running an io_context until the owner goes away.
class IoThread {
public:
    IoThread();
    ~IoThread();
    IoThread(const IoThread&) = delete;
    IoThread& operator=(const IoThread&) = delete;

    boost::asio::io_context& Context() { return context_; }

    // Stops the loop and joins the thread; work not yet finished is dropped. Idempotent.
    void Stop();

private:
    boost::asio::io_context context_{1};
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
    std::thread thread_;
};

}  // namespace cr
