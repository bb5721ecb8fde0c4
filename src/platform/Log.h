#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cr {

// The debug log. Lines go to standard error (from `echoLevel` up) and the latest are kept in
// memory so tests can read what was logged. Thread-safe.
class Log {
public:
    enum class Level { Debug, Info, Warning, Error };

    void Debug(std::string_view line) { Write(Level::Debug, line); }
    void Info(std::string_view line) { Write(Level::Info, line); }
    void Warning(std::string_view line) { Write(Level::Warning, line); }
    void Error(std::string_view line) { Write(Level::Error, line); }
    void Write(Level level, std::string_view line);

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view text) const;
    void Clear();
    void SetEchoLevel(Level level) { echoLevel_ = level; }

private:
    static constexpr std::size_t kKeptLines = 2000;
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
    Level echoLevel_ = Level::Info;
};

}  // namespace cr
