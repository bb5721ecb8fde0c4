/*
 * Reads, replaces and removes files through POSIX calls, reporting failures as text or a status. A
 * write goes to a temporary file in the same folder, is flushed and then renamed over the target,
 * so readers find either the old or the new contents whole. A write cut short can leave its
 * temporary file behind, which RemoveInterruptedWrites recognises by name and clears. The main
 * steps first ask a replaceable hook, which can make them fail with a chosen errno.
 */
#include "platform/store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <utility>

namespace cr {
namespace {

// A static inside the function exists from the first call on, whatever order the program's globals
// are set up in.
FileFaultHook& faultHook() {
    static FileFaultHook hook;
    return hook;
}

// False (errno set) when the hook fails this step.
bool Allowed(FileStep step, const std::filesystem::path& path) {
    if (!faultHook()) return true;
    // The hook returns 0 to let the step go ahead, or the errno value it is to fail with.
    int error = faultHook()(step, path);
    errno = error;
    return error == 0;
}

// Reads errno, so call it straight after the failing step, before another call can change it.
std::string Failure(std::string_view what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    if (!Allowed(FileStep::Write, path)) return false;
    // write may take fewer bytes than offered, so the rest is offered again. A signal only means
    // another try, while a result of 0 counts as failure, or the loop could spin forever.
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
    // More than 8 characters leaves at least one for the name: ".a.Ab12Cd" has 9, with its second
    // dot at 9 - 7 = 2.
    return name.size() > 8 && name[0] == '.' && name[name.size() - 7] == '.';
}

// The file must lie beside its target, since rename cannot move it across file systems. Keep the
// pattern in step with IsTemporaryName.
std::string TemporaryTemplate(const std::filesystem::path& dir, const std::filesystem::path& path) {
    return (dir / ("." + path.filename().string() + ".XXXXXX")).string();
}

}  // namespace

int RemoveInterruptedWrites(const std::filesystem::path& dir) {
    using namespace std::chrono_literals;
    std::error_code ec;
    // A younger file may belong to a write still going on, so only those older than a minute are
    // removed.
    auto cutoff = std::filesystem::file_time_type::clock::now() - 1min;
    int removed = 0;
    std::filesystem::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const auto& entry = *it;
        std::error_code fileError;
        std::string name = entry.path().filename().string();
        if (!IsTemporaryName(name) || !entry.is_regular_file(fileError)) continue;
        // Only siblings of a file we write: ".Date.xml.Ab12Cd" beside "Date.xml".
        if (!std::filesystem::exists(dir / name.substr(1, name.size() - 8), fileError)) continue;
        // On an error the time returned is the earliest possible and would pass as old, so the
        // error is checked as well.
        if (entry.last_write_time(fileError) > cutoff || fileError) continue;
        if (std::filesystem::remove(entry.path(), fileError)) ++removed;
    }
    return removed;
}

// Returns an empty string on success, otherwise what failed. Up to the rename the target is
// untouched, so a failure leaves its old contents.
std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                            bool ownerOnly) {
    // A bare file name has no parent, and an empty path could not be opened for the folder flush
    // below.
    auto dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::string temp = TemporaryTemplate(dir, path);
    // mkstemp writes the name it chose into temp, which names the real file from here on. It
    // creates the file for the owner only; fchmod then sets the mode asked for.
    int fd = Allowed(FileStep::Create, path) ? ::mkstemp(temp.data()) : -1;
    if (fd < 0) return Failure("cannot create a temporary file beside", path);
    ::fchmod(fd, ownerOnly ? 0600 : 0644);
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // an incomplete file.
    bool ok = WriteAll(fd, bytes, path) && Allowed(FileStep::Sync, path) && ::fsync(fd) == 0;
    // The message is made before close, which may change errno. A close error is reported only if
    // nothing failed earlier.
    std::string error = ok ? "" : Failure("cannot write", temp);
    if (::close(fd) != 0 && ok) error = Failure("cannot close", temp);
    if (error.empty() &&
        (!Allowed(FileStep::Rename, path) || ::rename(temp.c_str(), path.c_str()) != 0))
        error = Failure("cannot replace", path);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    // The rename itself is durable only once the folder is flushed.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    // A folder that cannot be opened or flushed is not reported, as the new contents are already
    // in place.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

FileRead ReadFile(const std::filesystem::path& path) {
    FileRead result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // The hook is asked only once the file is open, so a missing file still reads as Missing.
    if (fd >= 0 && !Allowed(FileStep::Read, path)) {
        result.status = FileRead::Status::Failed;
        result.error = Failure("cannot read", path);
        ::close(fd);
        return result;
    }
    if (fd < 0) {
        result.status = errno == ENOENT ? FileRead::Status::Missing : FileRead::Status::Failed;
        result.error = Failure("cannot open", path);
        return result;
    }
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = FileRead::Status::Failed;
            result.error = Failure("cannot read", path);
            // Bytes read before the error are dropped, so a failed read never hands out part of a
            // file.
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.status = FileRead::Status::Ok;
    return result;
}

std::string RemoveFile(const std::filesystem::path& path) {
    // A file that is already gone counts as removed.
    if (!Allowed(FileStep::Remove, path) || (::unlink(path.c_str()) != 0 && errno != ENOENT))
        return Failure("cannot remove", path);
    return {};
}

void SetFileFaultHook(FileFaultHook hook) {
    faultHook() = std::move(hook);
}

// Missing and unreadable files both give nullopt; use ReadFile where the difference matters.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    FileRead read = ReadFile(path);
    if (!read.ok()) return std::nullopt;
    return std::move(read.bytes);
}

// Renames the file within its folder and returns the new path, or an empty one on failure.
// "Date.xml" gets ".damaged-" and the UTC time appended, then "-2", "-3" and so on while the name
// is taken.
std::filesystem::path KeepAside(const std::filesystem::path& path) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    auto target = path;
    target += std::string(".damaged-") + stamp;
    std::error_code ec;
    // A free name is looked for because rename would replace an earlier kept file. An error also
    // enters the loop, where it ends the search.
    for (int n = 2; std::filesystem::exists(target, ec) || ec; ++n) {
        if (ec) return {};
        target = path;
        target += std::string(".damaged-") + stamp + "-" + std::to_string(n);
    }
    std::filesystem::rename(path, target, ec);
    return ec ? std::filesystem::path() : target;
}

}  // namespace cr
