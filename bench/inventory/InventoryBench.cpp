// What the inventory costs as it grows: keeping a skin, selling one and filling the main view,
// for inventories of 100, 1,000 and 10,000 skins, with "Date.xml" on the real disk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "BenchInventory.h"
#include "items/Coins.h"
#include "items/Drop.h"
#include "items/Inventory.h"
#include "items/InventoryScene.h"
#include "items/InventoryXml.h"
#include "items/Items.h"
#include "items/ItemsScene.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "scene/MainScene.h"
#include "shell/MenuShell.h"

namespace {

// The game's own scene pieces on a data folder of their own, with a file of `skins` entries.
class Game {
public:
    explicit Game(std::int64_t skins) : skins_(static_cast<int>(skins)) {
        services_ = cr::Services::InMemory(dir_.path());
        scene_ = std::make_unique<cr::Scene>(*services_);
        cr::ItemsObjects items = cr::BuildItemsObjects(*scene_, cr::DefaultContentDir(), 250);
        if (!items.error.empty()) throw std::runtime_error(items.error);
        catalogueSize_ = static_cast<int>(items.items->item.size());
        shell_ = cr::BuildMenuShell(*scene_);
        section_ = cr::BuildInventorySection(items.coins->gameObject(), shell_);
        Frame();
        WriteSkins();
    }

    // (Re)writes the file.
    void WriteSkins() { bench::WriteSkins(dir_.path(), skins_, catalogueSize_); }
    void Frame() { scene_->Tick(1.0 / 60); }
    // Shows or hides the Inventory section and runs the frame that follows.
    void ShowScreen(bool shown) {
        shell_.sections[cr::MenuShell::kInventory]->SetActive(shown);
        Frame();
    }
    cr::Inventory& inventory() { return *section_.inventory; }
    cr::GameObject& grid() { return *section_.grid; }
    cr::Prefs& prefs() { return services_->prefs(); }
    int skins() const { return skins_; }

private:
    bench::DataDir dir_;
    std::unique_ptr<cr::Services> services_;
    std::unique_ptr<cr::Scene> scene_;
    cr::MenuShell shell_;
    cr::InventorySection section_;
    int catalogueSize_ = 0;
    int skins_;
};

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}

void BM_SaveInventory(benchmark::State& state) {
    Game game(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        game.WriteSkins();
        pugi::xml_document drop = cr::NewInventoryDrop(game.prefs(), 7);
        state.ResumeTiming();
        if (!game.inventory().SaveInventory(drop.first_child())) state.SkipWithError("not saved");
    }
}
BENCHMARK(BM_SaveInventory)->Apply(Sizes);

// A sale from the middle of the file: load, find, pay, remove, write.
void BM_SellingDrop(benchmark::State& state) {
    Game game(state.range(0));
    game.ShowScreen(true);
    for (auto _ : state) {
        state.PauseTiming();
        game.WriteSkins();
        // A card in view: the grid makes cards only for the rows on screen.
        cr::GameObject& card = *game.grid().GetChild(1);
        state.ResumeTiming();
        game.inventory().WindowsSilling(card);
        game.inventory().SellingDrop();
        state.PauseTiming();
        // The sold card comes back for the next round.
        game.ShowScreen(false);
        game.ShowScreen(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SellingDrop)->Apply(Sizes);

// Every skin sold at once, as "select all" and "sell" do: one operation over the whole file.
void BM_SellEverySkin(benchmark::State& state) {
    Game game(state.range(0));
    std::vector<int> all;
    for (int id = 2; id < game.skins() + 2; ++id) all.push_back(id);
    for (auto _ : state) {
        state.PauseTiming();
        game.WriteSkins();
        state.ResumeTiming();
        if (game.inventory().SellMany(all) != cr::Inventory::Outcome::Done)
            state.SkipWithError("not sold");
    }
}
BENCHMARK(BM_SellEverySkin)->Apply(Sizes);

// Showing the Inventory section: reading the file and making the cards in view, plus the first
// frame that lays the grid out.
void BM_FillMainView(benchmark::State& state) {
    Game game(state.range(0));
    for (auto _ : state) {
        game.ShowScreen(true);
        state.PauseTiming();
        if (game.grid().childCount() == 0) state.SkipWithError("no cards");
        game.ShowScreen(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillMainView)->Apply(Sizes);

// One frame of the filled 10,000-skin view while nothing changes: what scrolling costs the
// engine before drawing.
void BM_FrameOfFullView(benchmark::State& state) {
    Game game(state.range(0));
    game.ShowScreen(true);
    for (auto _ : state) game.Frame();
}
BENCHMARK(BM_FrameOfFullView)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
