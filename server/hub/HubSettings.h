#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace cr::hub {

// The hub's rules in numbers. Tests shorten the times and replace the clock.
struct HubSettings {
    // Clients reporting a lower version are told to update; empty accepts every version.
    std::string minVersion;
    std::string updateNotice = "Вышла новая версия игры! Обновите приложение, чтобы играть онлайн.";
    // Time in game is credited at most once per this many seconds per user.
    std::int64_t timeCreditGap = 55;
    std::int64_t resendCooldown = 300;
    std::int64_t codeLifetime = 24 * 3600;
    int codeAttempts = 5;
    // Key of the confirmation codes' hashes (Secrets::CodeHash); empty: a new one per run.
    std::string codeKey;
    std::int64_t sessionLifetime = 30 * 24 * 3600;
    // Failed logins allowed per account and per remote address within the window.
    int failuresPerAccount = 5;
    int failuresPerAddress = 20;
    std::int64_t failureWindow = 15 * 60;
    // Seconds between two chat messages of one player.
    std::int64_t chatInterval = 2;
    // Unix time in seconds.
    std::function<std::int64_t()> clock;
};

}  // namespace cr::hub
