#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cr::bench {

// What one scene measured in one process: the times of its timed frames, and for the scenes
// that time one event (start-up, opening a section) that event's time.
struct SceneResult {
    std::vector<double> framesMs;
    double eventMs = -1;
    std::string error;
};

struct SceneOptions {
    // steady_clock time (ns) at which the parent started this process: start-up counts from it.
    long long startedNs = 0;
    // Where the scenes that have a picture to show write it; empty for none.
    std::filesystem::path shotsDir;
};

// The scenes, each run in a fresh process in a window: "start", "menu", "strip-first", "strip",
// "inventory-open", "inventory-scroll", "inventory-sale", "inventory-refresh", "minigames",
// "contracts", "craft", "craft-picker", "roulette".
const std::vector<std::string>& SceneNames();
SceneResult RunScene(const std::string& name, const SceneOptions& options);

}  // namespace cr::bench
