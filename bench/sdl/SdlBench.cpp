// Frame times of the window back end: the main menu, and a scroll view of 10,000 cards in
// motion; and the time from start to the first frame on screen. Needs a display:
//   SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/sdl/bench_sdl
// Each frame is input, the scene's Tick, drawing and presenting; "median_ms" and "worst_ms"
// are over every timed frame of the run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/LayoutGroup.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/sdl/SdlFrontend.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "scene/MainScene.h"
#include "ui/NumberText.h"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<cr::SdlFrontend> OpenWindow(cr::Scene& scene, benchmark::State& state) {
    std::string error;
    cr::SdlOptions options;
    options.artDir = CASEROLL_BINARY_DIR "/art";
    auto frontend = cr::SdlFrontend::Open(scene, options, error);
    if (!frontend) state.SkipWithError(("no window: " + error).c_str());
    return frontend;
}

// Times every frame of the loop and reports the median and the worst.
void TimeFrames(benchmark::State& state, cr::SdlFrontend& frontend,
                const std::function<void()>& beforeFrame = {}) {
    std::vector<double> frames;
    for (auto _ : state) {
        if (beforeFrame) beforeFrame();
        auto start = Clock::now();
        frontend.Frame(1.0 / 60);
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["worst_ms"] = frames.back();
    state.counters["drawn"] = static_cast<double>(frontend.drawnObjects());
}

// The game's main scene in a window, after its first frame.
struct MainMenu {
    std::unique_ptr<cr::Services> services;
    std::unique_ptr<cr::Scene> scene;
    std::unique_ptr<cr::SdlFrontend> frontend;

    MainMenu(std::unique_ptr<cr::Services> s, benchmark::State& state) : services(std::move(s)) {
        services->log.SetEchoLevel(cr::Log::Level::Error);
        scene = std::make_unique<cr::Scene>(*services);
        if (auto error = cr::BuildMainScene(*scene, {}); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        frontend = OpenWindow(*scene, state);
        if (frontend) frontend->Frame(1.0 / 60);
    }
    ~MainMenu() {
        frontend.reset();
        scene.reset();
    }
};

void BM_MainMenuFrame(benchmark::State& state) {
    MainMenu menu(cr::Services::InMemory(), state);
    if (menu.frontend) TimeFrames(state, *menu.frontend);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

// The inventory's shape: rows of three cards with a rarity backdrop, a picture, a name and a
// price, in a full-screen scroll view that moves 40 units a frame, so new rows keep coming in.
void BM_ScrollOfTenThousandCards(benchmark::State& state) {
    auto services = cr::Services::InMemory();
    services->log.SetEchoLevel(cr::Log::Level::Error);
    cr::Scene scene(*services);
    cr::GameObject& viewport = scene.root().AddChild("List");
    viewport.rect().Stretch(40, 190, 40, 150);
    viewport.AddComponent<cr::Image>(cr::Color::Hex(0x12141C));
    auto& scroll = viewport.AddComponent<cr::ScrollRect>();
    cr::GameObject& content = viewport.AddChild("Content");
    content.rect().anchorMin = {0, 1};
    content.rect().anchorMax = {1, 1};
    content.rect().pivot = {0.5f, 1};
    auto& grid = content.AddComponent<cr::GridLayout>();
    grid.columns = 3;
    grid.cellSize = {320, 206};
    grid.spacing = {20, 24};
    const cr::Color rarity[] = {cr::Color::Hex(0x4F7CFF), cr::Color::Hex(0x8B5CFF),
                                cr::Color::Hex(0xD23CF0), cr::Color::Hex(0xF0454B),
                                cr::Color::Hex(0xFFCC1A)};
    constexpr int kCards = 10000;
    for (int i = 0; i < kCards; ++i) {
        cr::GameObject& card = content.AddChild("Card");
        auto& back = card.AddComponent<cr::Image>(cr::Color::Hex(0x2C3246), 16);
        back.outlineColor = rarity[i % 5];
        back.outlineWidth = 3;
        cr::GameObject& picture = card.AddChild("Picture");
        picture.rect().Place({0.5f, 1}, {0, -12}, {280, 120}, {0.5f, 1});
        picture.AddComponent<cr::Image>("skins/card_" + std::to_string(i % 40));
        cr::GameObject& name = card.AddChild("Name");
        name.rect().Place({0.5f, 0}, {0, 36}, {300, 40}, {0.5f, 0});
        name.AddComponent<cr::Text>("Skin number " + std::to_string(i)).fontSize = 28;
        cr::GameObject& price = card.AddChild("Price");
        price.rect().Place({0.5f, 0}, {0, 4}, {300, 36}, {0.5f, 0});
        auto& priceText =
            price.AddComponent<cr::Text>(cr::MoneyText(static_cast<double>(i % 977) * 0.37));
        priceText.fontSize = 28;
        priceText.bold = true;
    }
    content.rect().sizeDelta = {0, (kCards / 3 + 1) * 230.f};
    scroll.content = content;
    auto frontend = OpenWindow(scene, state);
    if (!frontend) return;
    frontend->Frame(1.0 / 60);
    TimeFrames(state, *frontend, [&] { scroll.ScrollBy({0, 40}); });
    state.counters["texts_set"] = static_cast<double>(frontend->textsRendered());
}
BENCHMARK(BM_ScrollOfTenThousandCards)->Unit(benchmark::kMillisecond)->Iterations(1200);

// Services on a fresh data folder, the main scene from content/, the window, and the first
// frame presented: what a player waits for after the process has started.
void BM_StartToFirstFrame(benchmark::State& state) {
    auto dir =
        std::filesystem::temp_directory_path() / ("caseroll-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        auto start = Clock::now();
        MainMenu menu(cr::Services::OnDisk(dir), state);
        if (!menu.frontend) break;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
