// Frame cost of a large scene (updates and the tree walk) and the cost of a settings write.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "platform/Scene.h"
#include "platform/SceneDump.h"
#include "platform/Services.h"
#include "platform/store/FilePrefs.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace {

struct Spinner : cr::Component {
    float angle = 0;
    void Update() override { angle += 1; }
};

// Rows of three cards under a content object, each card with an image, a text and a behaviour:
// the shape of the inventory view.
void BuildCards(cr::Scene& scene, int count) {
    cr::GameObject& content = scene.root().AddChild("Canvas").AddChild("Content");
    for (int i = 0; i < count; ++i) {
        cr::GameObject& card = content.AddChild("Card");
        card.AddComponent<cr::Image>(cr::Color{1, 1, 1, 1});
        card.AddComponent<Spinner>();
        card.AddChild("Name").AddComponent<cr::Text>("AK-47 | Ember Tide");
    }
}

void BM_FrameOfLargeScene(benchmark::State& state) {
    auto services = cr::Services::InMemory();
    cr::Scene scene(*services);
    BuildCards(scene, static_cast<int>(state.range(0)));
    scene.Tick(1.0 / 60);
    for (auto _ : state) scene.Tick(1.0 / 60);
    state.counters["objects"] = static_cast<double>(state.range(0) * 2);
}
BENCHMARK(BM_FrameOfLargeScene)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FindByPath(benchmark::State& state) {
    auto services = cr::Services::InMemory();
    cr::Scene scene(*services);
    BuildCards(scene, 10000);
    scene.root().AddChild("Camera");
    scene.Tick(1.0 / 60);
    for (auto _ : state) benchmark::DoNotOptimize(scene.Find("/Camera"));
}
BENCHMARK(BM_FindByPath);

void BM_SealedPrefsWrite(benchmark::State& state) {
    auto dir =
        std::filesystem::temp_directory_path() / ("caseroll-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    cr::Log log;
    cr::SealedPrefs prefs(dir, log);
    for (int i = 0; i < state.range(0); ++i) prefs.SetInt("key" + std::to_string(i), i);
    float coins = 0;
    for (auto _ : state) prefs.SetFloat("Coins", coins += 1);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SealedPrefsWrite)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
