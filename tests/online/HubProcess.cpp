/*
 * Runs a hub program as a child process for the life of one object. The constructor picks a port,
 * builds the command line, forks and polls the port until something accepts. A child that cannot
 * start, exits early or stays silent is reported through error_. LatestCode and Log read the files
 * in its folder, and the destructor ends the child before it deletes that folder. A pid_ above
 * zero means there is a child still to be reaped.
 */
#include "online/HubProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace cr::test {
namespace fs = std::filesystem;
namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

}  // namespace

// Binds to port 0, which lets the kernel pick a free port, and reads the number back with
// getsockname. The socket is closed before returning, so the port is not reserved. Returns 0 when
// a step fails.
int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof(address);
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    const bool bound = ::bind(fd, generic, length) == 0 && ::getsockname(fd, generic, &length) == 0;
    ::close(fd);
    return bound ? ntohs(address.sin_port) : 0;
}

namespace {

bool Answers(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port);
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

HubProcess::HubProcess(const std::string& binary, std::vector<std::string> extra) {
    // Process id and clock ticks together keep the folders of parallel runs and of several objects
    // in one run apart.
    dir_ = fs::temp_directory_path() /
           ("caseroll-hub-test-" + std::to_string(::getpid()) + "-" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir_);
    port_ = FreeLoopbackPort();
    std::vector<std::string> args = {binary,
                                     "--listen",
                                     "127.0.0.1:" + std::to_string(port_),
                                     "--data-dir",
                                     dir_.string(),
                                     "--store",
                                     "sqlite:" + (dir_ / "hub.sqlite").string(),
                                     "--outbox",
                                     (dir_ / "outbox").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change before the exec. It is built
    // before the fork because allocating in the child is not async-signal-safe.
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    // Forked by hand rather than posix_spawn: the child asks the kernel to end it when this
    // test process dies, so a test that aborts or is killed leaves no hub behind.
    const std::string log = (dir_ / "hub.log").string();
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(127);  // the test died before the line above
        // This descriptor closes at exec, while the copies on 1 and 2 stay open because dup2 does
        // not pass on the close-on-exec flag.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(127);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    if (pid_ < 0) {
        pid_ = -1;
        error_ = "cannot start " + binary;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!Answers(port_)) {
        int status = 0;
        // A failed exec also ends up here. The child is now reaped, so pid_ is cleared to keep the
        // destructor from signalling a number that may since belong to another process.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error_ = "the hub exited: " + Log();
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // The child still runs, so pid_ stays set and the destructor ends it.
            error_ = "the hub does not answer on port " + std::to_string(port_) + ": " + Log();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

HubProcess::~HubProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string HubProcess::Url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/hub";
}

int HubProcess::LatestCode(const std::string& mail) const {
    // The outbox names its files so that a later mail sorts after an earlier one.
    std::vector<fs::path> mails;
    std::error_code ec;
    // With ec, an outbox that does not exist yet gives an empty loop and so the result 0.
    for (const auto& entry : fs::directory_iterator(dir_ / "outbox", ec))
        if (entry.path().extension() == ".eml") mails.push_back(entry.path());
    // Shorter names sort first so that unpadded numbers keep their order: 9 comes before 10, where
    // plain text order would put 10 first.
    std::sort(mails.begin(), mails.end(), [](const fs::path& a, const fs::path& b) {
        const std::string x = a.stem().string(), y = b.stem().string();
        return x.size() != y.size() ? x.size() < y.size() : x < y;
    });
    for (auto it = mails.rbegin(); it != mails.rend(); ++it) {
        const std::string text = ReadFile(*it);
        // The line end is part of the search, so an address that merely begins with `mail` does
        // not match.
        if (text.find("To: " + mail + "\r\n") == std::string::npos) continue;
        std::smatch match;
        const std::string body = text.substr(text.find("\r\n\r\n") + 4);
        if (std::regex_search(body, match, std::regex("\\b([0-9]{6})\\b")))
            return std::stoi(match[1]);
    }
    return 0;
}

std::string HubProcess::Log() const {
    return ReadFile(dir_ / "hub.log");
}

}  // namespace cr::test
