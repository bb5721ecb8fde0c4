// Frame cost of the roulette wheel of content/roulette.json while it turns (the disc, its
// sector pictures and the trigger checks of every sector against the pointer) and at rest.
#include <benchmark/benchmark.h>

#include "items/Coins.h"
#include "minigames/MiniGamesContent.h"
#include "minigames/RouletteWheel.h"
#include "minigames/Twich.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace {

void BM_WheelFrame(benchmark::State& state) {
    auto services = cr::Services::InMemory();
    cr::Scene scene(*services);
    scene.root().AddChild("Camera").AddComponent<cr::Coins>();  // wins are paid
    cr::WheelLayout layout;
    if (auto error =
            cr::LoadWheelLayout(std::string(CASEROLL_CONTENT_DIR) + "/roulette.json", layout);
        !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    cr::RouletteWheel wheel = cr::BuildRouletteWheel(scene.root(), layout, {0, 0}, 400);
    scene.Tick(1.0 / 60);
    const bool spinning = state.range(0) != 0;
    for (auto _ : state) {
        if (spinning && !wheel.twich->twich) {
            wheel.twich->scrollSpeed = 499;
            wheel.twich->velocity = 30;
            wheel.twich->Spin({"ColorRed", 1});
        }
        scene.Tick(1.0 / 60);
    }
    state.counters["sectors"] = static_cast<double>(layout.sectors.size());
}
BENCHMARK(BM_WheelFrame)->ArgName("spinning")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
