#pragma once

// The real hub service for integration tests: `caseroll-hub` started as a child process on a
// free loopback port, with its store and outbox in a temporary folder that goes with it. The hub
// ends with the object, or with the test process (the thread that started it) if that dies first.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace cr::test {

// A loopback port that was free a moment ago: nothing answers there until someone binds it.
int FreeLoopbackPort();

class HubProcess {
public:
    // `binary` is the hub program; `extra` are further command-line options.
    HubProcess(const std::string& binary, std::vector<std::string> extra = {});
    ~HubProcess();
    HubProcess(const HubProcess&) = delete;
    HubProcess& operator=(const HubProcess&) = delete;

    // Empty once the hub answers on its port; otherwise why it does not.
    const std::string& error() const { return error_; }
    pid_t pid() const { return pid_; }
    int port() const { return port_; }
    std::string Url() const;
    // "sqlite:PATH" of its store, for tools run beside it.
    std::string Store() const { return "sqlite:" + (dir_ / "hub.sqlite").string(); }
    // The six-digit code of the newest mail in the outbox for `mail`, 0 when there is none.
    int LatestCode(const std::string& mail) const;
    // What the hub logged so far, for a failing test's message.
    std::string Log() const;

private:
    std::filesystem::path dir_;
    int port_ = 0;
    pid_t pid_ = -1;
    std::string error_;
};

}  // namespace cr::test
