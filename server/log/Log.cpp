/*
 * Each level function hands its tag and text to one writer, which escapes the text, stamps it with
 * the UTC time and prints it to standard error as a single line. Escaping and time formatting use
 * only the caller's own variables, so the process-wide mutex is held just for the print and the
 * flush.
 */
#include "log/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace cr::hub {
namespace {

std::mutex& LogMutex() {
    // Built on first use, so it is ready even when another file logs during static initialisation.
    static std::mutex mutex;
    return mutex;
}

char HexDigit(unsigned value) {
    return "0123456789abcdef"[value & 0xF];
}

void AppendEscaped(std::string& out, unsigned char c) {
    out += "\\x";
    out += HexDigit(c >> 4);
    out += HexDigit(c);
}

void Write(const char* level, const std::string& raw) {
    const std::string line = Log::Escape(raw);
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    // This runs before the lock, so it needs gmtime_r, which fills our own struct; gmtime would
    // share one between threads.
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::lock_guard lock(LogMutex());
    std::fprintf(stderr, "%s %s %s\n", stamp, level, line.c_str());
    std::fflush(stderr);
}

}  // namespace

std::string Log::Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // After the last byte this is 0, outside 0x80..0x9F, so a trailing 0xC2 is copied as it
        // is.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c < 0x20 || c == 0x7F) {
            AppendEscaped(out, c);
        } else if (c == '\\') {
            // Doubling keeps the output unambiguous: a real newline reads \x0a, while a client
            // that typed those four characters gets \\x0a.
            out += "\\\\";
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // U+0080..U+009F, which some terminals read as commands.
            AppendEscaped(out, c);
            AppendEscaped(out, next);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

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
