// Frame times of the Inventory section in the window back end with 10,000 skins in "Date.xml",
// scrolled 40 units a frame so new rows keep coming in. Needs a display, e.g. under
// `SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x1024x24"`.
// Each frame is input, the scene's Tick, drawing and presenting; "open_ms" is the frame that
// shows the section (reading the file and making the cards in view). After the scrolling, each
// change the player can make is timed with the frame that shows it, the control's work
// included: a filter, a search, a sale from the selling window and a sale of three selected
// cards ("*_ms"), against an unchanged frame ("still_ms").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchInventory.h"
#include "items/Items.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/sdl/SdlFrontend.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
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

    // The press reads the file and fills the view before the frame draws it: both are timed.
    auto opening = Clock::now();
    scene.Find("Canvas/BottomBar/InventoryButton")->GetComponent<cr::Button>()->Click();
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

    // The player's changes, each timed with the frame that shows it.
    auto timed = [&](auto&& change) {
        auto start = Clock::now();
        change();
        frontend->Frame(1.0 / 60);
        return Milliseconds(start);
    };
    auto click = [&](const char* path) {
        cr::GameObject* object = scene.Find(path);
        if (!object || !object->GetComponent<cr::Button>()->Click())
            state.SkipWithError((std::string("cannot press ") + path).c_str());
    };
    auto firstCard = [&](std::size_t k) {
        auto* grid = scene.Find("Canvas/Center/Inventory/Content");
        return grid ? grid->GetChild(k) : nullptr;
    };
    scroll->SetVerticalPosition(0);
    frontend->Frame(1.0 / 60);
    state.counters["still_ms"] = timed([] {});
    state.counters["filter_ms"] =
        timed([&] { click("Canvas/Center/InventoryTools/RarityFilter"); });
    state.counters["unfilter_ms"] = timed([&] {
        for (int i = 0; i < 5; ++i) click("Canvas/Center/InventoryTools/RarityFilter");
    });
    auto* search =
        scene.Find("Canvas/Center/InventoryTools/Search")->GetComponent<cr::InputField>();
    state.counters["search_ms"] = timed([&] { search->Type("a"); });
    timed([&] { search->Backspace(); });
    timed([&] { firstCard(1)->GetComponent<cr::Button>()->Click(); });
    state.counters["sale_ms"] = timed([&] { click("Canvas/Modals/SellingWindow/Panel/Sell"); });
    timed([&] {
        click("Canvas/Center/InventoryTools/Select");
        for (std::size_t k : {0u, 2u, 4u}) firstCard(k)->GetComponent<cr::Button>()->Click();
        click("Canvas/Center/Inventory/Selection/SellSelected");
    });
    state.counters["bulk_sale_ms"] =
        timed([&] { click("Canvas/Modals/BulkSellWindow/Panel/Sell"); });
}
BENCHMARK(BM_ScrollMainViewOfTenThousandSkins)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
