#include "platform/store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace cr {
namespace {

std::string Failure(std::string_view what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                            bool ownerOnly) {
    auto dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::string temp = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return Failure("cannot create a temporary file beside", path);
    ::fchmod(fd, ownerOnly ? 0600 : 0644);
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    std::string error = ok ? "" : Failure("cannot write", temp);
    if (::close(fd) != 0 && ok) error = Failure("cannot close", temp);
    if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0)
        error = Failure("cannot replace", path);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    // The rename itself is durable only once the folder is flushed.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(content).str();
}

std::filesystem::path KeepAside(const std::filesystem::path& path) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    auto target = path;
    target += std::string(".damaged-") + stamp;
    for (int n = 2; std::filesystem::exists(target); ++n) {
        target = path;
        target += std::string(".damaged-") + stamp + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    return ec ? std::filesystem::path() : target;
}

}  // namespace cr
