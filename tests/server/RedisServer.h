#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace cr::hub::test {

// Debian's redis-server on a free loopback port, started and stopped by the test; nothing is
// saved to disk.
class RedisServer {
public:
    // Why there is none to start (the binary is missing), or empty.
    static std::string Unavailable();

    explicit RedisServer(const std::filesystem::path& dir);
    ~RedisServer();
    RedisServer(const RedisServer&) = delete;
    RedisServer& operator=(const RedisServer&) = delete;

    // Both return once the server answers, or is gone; Start again uses the same port.
    void Start();
    void Stop();

    // PUBLISH, as any client of the server could.
    void Publish(const std::string& channel, const std::string& payload) const;

    std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port_); }

private:
    std::filesystem::path dir_;
    int port_ = 0;
    pid_t pid_ = 0;
};

// The HTTP status of GET path on a loopback port; 0 when nothing answers.
int HttpStatus(unsigned short port, const std::string& path);

}  // namespace cr::hub::test
