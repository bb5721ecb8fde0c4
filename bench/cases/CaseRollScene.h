#pragma once

// The main scene with the most expensive case's panel open and a balance that never runs out:
// the scene of the case benchmarks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cases/OpenCase.h"
#include "items/Coins.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Button.h"
#include "scene/MainScene.h"

namespace cr::bench {

class CaseRollScene {
public:
    CaseRollScene() {
        services_->random.Seed(7);
        services_->log.SetEchoLevel(Log::Level::Error);
        if (auto error = BuildMainScene(scene_, {}); !error.empty())
            throw std::runtime_error(error);
        scene_.Tick(1.0 / 60);
        Find("Camera").GetComponent<Coins>()->CoinsSave(1e7f);
        Find("Canvas/Center/Cases/CaseList/Viewport/Content/crown").GetComponent<Button>()->Click();
        roll_ = Find("Canvas/Modals/CasePanel").GetComponent<OpenCase>();
    }
    // Sells the last prize and starts the next roll, unless one is running.
    void EnsureRolling() {
        if (roll_->open) return;
        if (roll_->winObj.PanelWinDrop->activeSelf()) roll_->SellEndSaveDrop(true);
        roll_->simulateCases();
    }
    Scene& scene() { return scene_; }
    OpenCase& roll() { return *roll_; }

private:
    GameObject& Find(const char* path) {
        GameObject* found = scene_.Find(path);
        if (!found) throw std::runtime_error(std::string("no ") + path);
        return *found;
    }
    std::unique_ptr<Services> services_ = Services::InMemory();
    Scene scene_{*services_};
    OpenCase* roll_ = nullptr;
};

// Times `frame` and keeps the duration in `frames`, in the unit of `Duration`.
template <class Duration, class Frame>
void TimeFrame(std::vector<double>& frames, Frame&& frame) {
    auto start = std::chrono::steady_clock::now();
    frame();
    frames.push_back(
        std::chrono::duration_cast<std::chrono::duration<double, typename Duration::period>>(
            std::chrono::steady_clock::now() - start)
            .count());
}

// The median and the worst of the timed frames, as counters named with `unit`.
inline void ReportFrames(benchmark::State& state, std::vector<double> frames,
                         const std::string& unit) {
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    state.counters["median_" + unit] = frames[frames.size() / 2];
    state.counters["worst_" + unit] = frames.back();
}

}  // namespace cr::bench
