// Frame time of the skin inspection while the weapon turns, in the 540 × 960 window:
//   SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x1024x24"
//     flock /tmp/caseroll-frames.lock taskset -c 12,13 build/bench/inspect/bench_inspect
//   (one command line)
// Each frame is a sideways drag, the scene's Tick, the software-drawn model, presenting;
// "median_ms" and "p99_ms" are over every timed frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

#include "items/Items.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/model3d/Material.h"
#include "platform/model3d/Texture2D.h"
#include "platform/sdl/SdlFrontend.h"
#include "scene/MainScene.h"
#include "shell/InspectionScene.h"
#include "shell/InspectionWeapons.h"

namespace {

using Clock = std::chrono::steady_clock;

// The picture the hub would send, from the art the build drew.
std::shared_ptr<cr::Texture2D> SkinPicture(const std::string& name) {
    std::ifstream in(CASEROLL_BINARY_DIR "/art/textures/" + name + ".jpg", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    auto texture = std::make_shared<cr::Texture2D>(1024, 1024, cr::TextureFormat::DXT1, false);
    texture->LoadImage(bytes);
    return texture;
}

void BM_InspectionTurning(benchmark::State& state) {
    auto services = cr::Services::InMemory();
    services->log.SetEchoLevel(cr::Log::Level::Error);
    cr::Scene scene(*services);
    cr::SceneConfig config;
    config.webUrl = "http://127.0.0.1:9";  // nothing there: the picture is put in below
    if (auto error = cr::BuildMainScene(scene, config); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::string error;
    cr::SdlOptions options;
    options.artDir = CASEROLL_BINARY_DIR "/art";
    auto frontend = cr::SdlFrontend::Open(scene, options, error);
    if (!frontend) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    frontend->Frame(1.0 / 60);
    const int id = static_cast<int>(state.range(0));
    scene.Find("Canvas/Modals")->GetComponent<cr::InspectionOpener>()->Open(id);
    auto* inspection =
        scene.Find("Canvas/Modals/InspectionWeapons")->GetComponent<cr::InspectionWeapons>();
    // The start's load screen covers everything until it has run its course: measure the view
    // alone, not the two together.
    for (int i = 0; i < 1200 && (!inspection->test || scene.Find("LoadScreen")); ++i)
        frontend->Frame(1.0 / 60);
    if (!inspection->materialGun) {
        state.SkipWithError("the view did not start");
        return;
    }
    inspection->materialGun->SetTexture(
        "_Skins", SkinPicture(inspection->items->item.front().urlNameSkinsTexture));
    inspection->materialGun->SetFloat("_NoiseValve", 0.5f);
    std::vector<double> frames;
    for (auto _ : state) {
        services->input.PointerDragged(7);
        const auto start = Clock::now();
        frontend->Frame(1.0 / 60);
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    frontend.reset();
}
// Catalogue ids: an AK-47 and a Five-SeveN.
BENCHMARK(BM_InspectionTurning)->Arg(25)->Arg(6)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
