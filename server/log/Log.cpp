#include "log/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace cr::hub {
namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

void Write(const char* level, const std::string& line) {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::lock_guard lock(LogMutex());
    std::fprintf(stderr, "%s %s %s\n", stamp, level, line.c_str());
    std::fflush(stderr);
}

}  // namespace

void Log::Info(const std::string& line) {
    Write("info", line);
}
void Log::Warn(const std::string& line) {
    Write("warn", line);
}
void Log::Error(const std::string& line) {
    Write("error", line);
}

}  // namespace cr::hub
