// The frame cost of the whole game scene while the case strip runs (headless: updates, the
// prize ray, layout and triggers, no drawing), and the cost of pressing "Open" (70 cells made).
#include <benchmark/benchmark.h>

#include <vector>

#include "CaseRollScene.h"

namespace {

// Every frame of several whole rolls, timed one by one: median and worst frame.
void BM_FrameWhileTheStripRuns(benchmark::State& state) {
    cr::bench::CaseRollScene game;
    std::vector<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        game.EnsureRolling();
        state.ResumeTiming();
        cr::bench::TimeFrame<std::chrono::microseconds>(frames,
                                                        [&] { game.scene().Tick(1.0 / 60); });
    }
    cr::bench::ReportFrames(state, std::move(frames), "us");
}
BENCHMARK(BM_FrameWhileTheStripRuns)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// The press of "Open": price taken, 70 cells built, coloured and named.
void BM_OpenPress(benchmark::State& state) {
    cr::bench::CaseRollScene game;
    for (auto _ : state) {
        state.PauseTiming();
        if (game.roll().open || game.roll().winObj.PanelWinDrop->activeSelf())
            game.roll().CloseResult();
        game.scene().Tick(1.0 / 60);
        state.ResumeTiming();
        game.roll().simulateCases();
    }
}
BENCHMARK(BM_OpenPress)->Unit(benchmark::kMicrosecond);

}  // namespace
