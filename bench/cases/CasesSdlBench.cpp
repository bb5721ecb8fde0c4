// The frame cost while the case strip runs, drawn in a window: input, Tick, drawing and
// presenting, after one roll that loads the case's pictures. Needs a display:
//   SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x1024x24"
//   build/bench/cases/bench_cases_sdl
#include <benchmark/benchmark.h>

#include <vector>

#include "CaseRollScene.h"
#include "platform/sdl/SdlFrontend.h"

namespace {

void BM_DrawnFrameWhileTheStripRuns(benchmark::State& state) {
    cr::bench::CaseRollScene game;
    std::string error;
    cr::SdlOptions options;
    options.artDir = CASEROLL_BINARY_DIR "/art";
    auto frontend = cr::SdlFrontend::Open(game.scene(), options, error);
    if (!frontend) return state.SkipWithError(("no window: " + error).c_str());
    // One whole roll first: the case's pictures are loaded on their first drawing.
    for (int i = 0; i < 600; ++i) {
        game.EnsureRolling();
        frontend->Frame(1.0 / 60);
    }
    std::vector<double> frames;
    for (auto _ : state) {
        game.EnsureRolling();
        cr::bench::TimeFrame<std::chrono::milliseconds>(frames, [&] { frontend->Frame(1.0 / 60); });
    }
    cr::bench::ReportFrames(state, std::move(frames), "ms");
}
BENCHMARK(BM_DrawnFrameWhileTheStripRuns)->Iterations(1500)->Unit(benchmark::kMillisecond);

}  // namespace
