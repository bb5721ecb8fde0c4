/*
 * Echoes lines to standard error and keeps a bounded history, both under one mutex, so the two
 * show lines in the same order.
 */
#include "platform/Log.h"

#include <iostream>

namespace cr {

void Log::Write(Level level, std::string_view line) {
    std::lock_guard lock(mutex_);
    if (level >= echoLevel_) {
        // Indexed by the value of Level, so the entries must stay in the enum's order.
        static constexpr const char* kPrefix[] = {"debug: ", "", "warning: ", "error: "};
        std::cerr << kPrefix[static_cast<int>(level)] << line << '\n';
    }
    // Kept even when the line is below the echo level.
    lines_.emplace_back(line);
    if (lines_.size() > kKeptLines) lines_.pop_front();
}

std::vector<std::string> Log::Lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

bool Log::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace cr
