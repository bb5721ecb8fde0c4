#include "platform/store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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

// "." + name + "." + six characters of mkstemp.
bool IsTemporaryName(const std::string& name) {
    return name.size() > 8 && name[0] == '.' && name[name.size() - 7] == '.';
}

std::string TemporaryTemplate(const std::filesystem::path& dir, const std::filesystem::path& path) {
    return (dir / ("." + path.filename().string() + ".XXXXXX")).string();
}

}  // namespace

int RemoveInterruptedWrites(const std::filesystem::path& dir) {
    using namespace std::chrono_literals;
    std::error_code ec;
    auto cutoff = std::filesystem::file_time_type::clock::now() - 1min;
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        if (!IsTemporaryName(name) || !entry.is_regular_file(ec)) continue;
        // Only siblings of a file we write: ".Date.xml.Ab12Cd" beside "Date.xml".
        if (!std::filesystem::exists(dir / name.substr(1, name.size() - 8), ec)) continue;
        if (entry.last_write_time(ec) > cutoff || ec) continue;
        if (std::filesystem::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                            bool ownerOnly) {
    auto dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::string temp = TemporaryTemplate(dir, path);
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
