// Frame times of the Inventory section in the window back end with 10,000 skins in "Date.xml",
// scrolled 40 units a frame so new rows keep coming in. Needs a display, e.g. under
// `SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x1024x24"`.
// Each frame is input, the scene's Tick, drawing and presenting; "open_ms" is the frame that
// shows the section (reading the file and making every card).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchInventory.h"
#include "items/Items.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/sdl/SdlFrontend.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ScrollRect.h"
#include "scene/MainScene.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

void BM_ScrollMainViewOfTenThousandSkins(benchmark::State& state) {
    bench::DataDir dir;
    auto services = cr::Services::InMemory(dir.path());
    services->log.SetEchoLevel(cr::Log::Level::Error);
    cr::Scene scene(*services);
    if (auto error = cr::BuildMainScene(scene, {}); !error.empty())
        return state.SkipWithError(error.c_str());
    const auto* items = scene.Find("ItemsList")->GetComponent<cr::Items>();
    bench::WriteSkins(dir.path(), 10000, static_cast<int>(items->item.size()));
    std::string error;
    cr::SdlOptions options;
    options.artDir = CASEROLL_BINARY_DIR "/art";
    auto frontend = cr::SdlFrontend::Open(scene, options, error);
    if (!frontend) return state.SkipWithError(("no window: " + error).c_str());
    frontend->Frame(1.0 / 60);

    scene.Find("Canvas/BottomBar/InventoryButton")->GetComponent<cr::Button>()->Click();
    auto opening = Clock::now();
    frontend->Frame(1.0 / 60);
    state.counters["open_ms"] = Milliseconds(opening);
    auto* scroll = scene.Find("Canvas/Center/Inventory")->GetComponent<cr::ScrollRect>();
    std::vector<double> frames;
    for (auto _ : state) {
        scroll->ScrollBy({0, 40});
        auto start = Clock::now();
        frontend->Frame(1.0 / 60);
        frames.push_back(Milliseconds(start));
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["worst_ms"] = frames.back();
    state.counters["drawn"] = static_cast<double>(frontend->drawnObjects());
}
BENCHMARK(BM_ScrollMainViewOfTenThousandSkins)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
