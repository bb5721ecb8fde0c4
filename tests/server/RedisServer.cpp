/*
 * Starts a real redis-server as a child process for tests and talks to it as a client, with a
 * small HTTP GET helper beside it. The constructor picks a loopback port once and starts the
 * server; Start then polls with PING until it answers. Stop kills and reaps the child but keeps
 * the port, so a stopped server can come back at the same address. The process id is the shared
 * state: zero means not running, which makes repeated calls of Start or Stop harmless.
 */
#include "RedisServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <chrono>
#include <thread>

namespace cr::hub::test {
namespace {

constexpr const char* kBinary = "/usr/bin/redis-server";

// Binding with port 0 lets the kernel choose a free port, and getsockname reads the choice back.
// The socket is closed again so that redis-server can bind the number.
int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(s);
        ADD_FAILURE() << "no free port for redis-server";
        return 0;
    }
    ::close(s);
    return ntohs(address.sin_port);
}

bool Answers(int port) {
    // Each try waits at most 200 ms to connect, so a server still starting does not hold up the
    // polling loop.
    redisContext* redis = redisConnectWithTimeout("127.0.0.1", port, timeval{0, 200'000});
    bool fine = false;
    if (redis && !redis->err) {
        auto* reply = static_cast<redisReply*>(redisCommand(redis, "PING"));
        // PING is answered by a status reply; an error reply has another type and counts as not
        // ready.
        fine = reply && reply->type == REDIS_REPLY_STATUS;
        freeReplyObject(reply);
    }
    redisFree(redis);
    return fine;
}

}  // namespace

std::string RedisServer::Unavailable() {
    if (::access(kBinary, X_OK) == 0) return "";
    return "redis-server is not installed (scripts/setup.sh installs it)";
}

RedisServer::RedisServer(const std::filesystem::path& dir) : dir_(dir), port_(FreePort()) {
    Start();
}

RedisServer::~RedisServer() {
    Stop();
}

void RedisServer::Start() {
    if (pid_) return;
    // The argument strings are built before the fork, leaving the child nothing to do but exec or
    // exit.
    const std::string port = std::to_string(port_);
    const std::string dir = dir_.string();
    const std::string log = (dir_ / "redis.log").string();
    pid_ = ::fork();
    if (pid_ == 0) {
        ::execl(kBinary, kBinary, "--port", port.c_str(), "--bind", "127.0.0.1", "--save", "",
                "--appendonly", "no", "--dir", dir.c_str(), "--logfile", log.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Up to 100 pauses of 50 ms give the server about five seconds, plus the time the tries take.
    for (int i = 0; i < 100 && !Answers(port_); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(Answers(port_)) << "redis-server did not start on port " << port_;
}

void RedisServer::Stop() {
    if (!pid_) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Zero lets Start fork again and turns the destructor's Stop into a no-op after an explicit
    // one.
    pid_ = 0;
}

void RedisServer::Publish(const std::string& channel, const std::string& payload) const {
    redisContext* redis = redisConnect("127.0.0.1", port_);
    ASSERT_TRUE(redis && !redis->err);
    // %b takes a pointer and a length, so spaces or zero bytes in the payload stay within one
    // argument.
    freeReplyObject(redisCommand(redis, "PUBLISH %b %b", channel.data(), channel.size(),
                                 payload.data(), payload.size()));
    redisFree(redis);
}

int HttpStatus(unsigned short port, const std::string& path) {
    namespace beast = boost::beast;
    namespace http = beast::http;
    try {
        boost::asio::io_context io;
        beast::tcp_stream stream(io);
        stream.expires_after(std::chrono::seconds(5));
        stream.connect({boost::asio::ip::make_address("127.0.0.1"), port});
        http::request<http::empty_body> request(http::verb::get, path, 11);
        request.set(http::field::host, "127.0.0.1");
        http::write(stream, request);
        beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(stream, buffer, response);
        // An error status such as 404 is returned like any other; only a failed connection or
        // exchange throws and becomes 0.
        return static_cast<int>(response.result_int());
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace cr::hub::test
