// The frame cost of the whole game scene while the case strip runs (headless: updates, the
// prize ray, layout and triggers, no drawing), and the cost of pressing "Open" (70 cells made).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "cases/OpenCase.h"
#include "items/Coins.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/widgets/Button.h"
#include "scene/MainScene.h"

namespace {

constexpr double kStep = 1.0 / 60;

// The main scene with the most expensive case's panel open and a balance that never runs out.
class Game {
  public:
    Game() {
        services_->random.Seed(7);
        if (auto error = cr::BuildMainScene(scene_, {}); !error.empty())
            throw std::runtime_error(error);
        scene_.Tick(kStep);
        Find("Camera").GetComponent<cr::Coins>()->CoinsSave(1e7f);
        Find("Canvas/Center/Cases/CaseList/Viewport/Content/crown")
            .GetComponent<cr::Button>()
            ->Click();
        roll_ = Find("Canvas/Modals/CasePanel").GetComponent<cr::OpenCase>();
    }
    // Starts a roll if none is running; true when one was started.
    bool EnsureRolling() {
        if (roll_->open) return false;
        if (roll_->winObj.PanelWinDrop->activeSelf()) roll_->SellEndSaveDrop(true);
        roll_->simulateCases();
        return true;
    }
    void Frame() { scene_.Tick(kStep); }
    cr::OpenCase& roll() { return *roll_; }

  private:
    cr::GameObject& Find(const char* path) {
        cr::GameObject* found = scene_.Find(path);
        if (!found) throw std::runtime_error(std::string("no ") + path);
        return *found;
    }
    std::unique_ptr<cr::Services> services_ = cr::Services::InMemory();
    cr::Scene scene_{*services_};
    cr::OpenCase* roll_ = nullptr;
};

// Every frame of several whole rolls, timed one by one: median and worst frame.
void BM_FrameWhileTheStripRuns(benchmark::State& state) {
    Game game;
    std::vector<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        game.EnsureRolling();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        game.Frame();
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_us"] = frames[frames.size() / 2];
    state.counters["worst_us"] = frames.back();
}
BENCHMARK(BM_FrameWhileTheStripRuns)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// The press of "Open": price taken, 70 cells built, coloured and named.
void BM_OpenPress(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        state.PauseTiming();
        if (game.roll().open || game.roll().winObj.PanelWinDrop->activeSelf())
            game.roll().CloseResult();
        game.Frame();
        state.ResumeTiming();
        game.roll().simulateCases();
    }
}
BENCHMARK(BM_OpenPress)->Unit(benchmark::kMicrosecond);

}  // namespace
