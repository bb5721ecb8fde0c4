#include "FrameScenes.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

#include "BenchInventory.h"
#include "cases/OpenCase.h"
#include "items/Coins.h"
#include "items/Items.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/sdl/SdlFrontend.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ScrollRect.h"
#include "scene/MainScene.h"

namespace cr::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kStep = 1.0 / 60;
constexpr int kSkins = 10000;
// Frames until the loading screen (1.5 s) has gone.
constexpr int kLoadingFrames = 100;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The game as a player starts it: a fresh data folder, the main scene, a window.
class Game {
public:
    explicit Game(int skins, std::uint64_t seed = 7) {
        services_ = Services::OnDisk(dir_.path());
        services_->random.Seed(seed);
        services_->log.SetEchoLevel(Log::Level::Error);
        scene_ = std::make_unique<Scene>(*services_);
        if (auto error = BuildMainScene(*scene_, {}); !error.empty())
            throw std::runtime_error(error);
        if (skins > 0)
            ::bench::WriteSkins(
                dir_.path(), skins,
                static_cast<int>(Find("ItemsList").GetComponent<Items>()->item.size()));
        std::string error;
        SdlOptions options;
        options.artDir = CASEROLL_BINARY_DIR "/art";
        frontend_ = SdlFrontend::Open(*scene_, options, error);
        if (!frontend_) throw std::runtime_error("no window: " + error);
        Frame();
    }
    ~Game() {
        frontend_.reset();
        scene_.reset();
    }

    double Frame() {
        auto start = Clock::now();
        frontend_->Frame(kStep);
        return MsSince(start);
    }
    // Past the loading screen, and past the first start's privacy question (declined), as a
    // player would be.
    void Load() {
        Frames(kLoadingFrames);
        const char* const consent = "Canvas/Modals/PanelPrivacyPolicy";
        if (Find(consent).activeSelf()) {
            Click(std::string(consent) + "/Panel/Decline");
            Frames(10);
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Times `n` frames, each after `before`.
    void TimeFrames(int n, std::vector<double>& out, const std::function<void()>& before = {}) {
        for (int i = 0; i < n; ++i) {
            if (before) before();
            out.push_back(Frame());
        }
    }
    GameObject& Find(const std::string& path) {
        GameObject* found = scene_->Find(path);
        if (!found) throw std::runtime_error("no " + path);
        return *found;
    }
    void Click(const std::string& path) {
        auto* button = Find(path).GetComponent<Button>();
        if (!button || !button->Click()) throw std::runtime_error("cannot press " + path);
    }
    // The first scroll view in the subtree of `path` whose content has children.
    ScrollRect& ScrollOf(const std::string& path) {
        ScrollRect* found = nullptr;
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            if (found || !o.activeInHierarchy()) return;
            if (auto* s = o.GetComponent<ScrollRect>(); s && s->content && s->content->childCount())
                found = s;
            for (auto& c : o.children()) walk(c);
        };
        walk(Find(path));
        if (!found) throw std::runtime_error("no filled scroll view under " + path);
        return *found;
    }
    void Shot(const SceneOptions& options, const std::string& name) {
        if (options.shotsDir.empty()) return;
        std::error_code ignored;
        std::filesystem::create_directories(options.shotsDir, ignored);
        if (auto error = frontend_->Screenshot(options.shotsDir / (name + ".png")); !error.empty())
            throw std::runtime_error(error);
    }
    Scene& scene() { return *scene_; }

private:
    ::bench::DataDir dir_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SdlFrontend> frontend_;
};

// Scrolls down 40 units a frame, and back up from the bottom, so new rows keep coming in.
std::function<void()> Scroller(ScrollRect& scroll) {
    auto down = std::make_shared<bool>(true);
    return [&scroll, down] {
        if (scroll.MaxScroll() <= 0) return;
        if (*down && scroll.verticalPosition() >= 1) *down = false;
        if (!*down && scroll.verticalPosition() <= 0) *down = true;
        scroll.ScrollBy({0, *down ? 40.f : -40.f});
    };
}

const char* const kInventoryButton = "Canvas/BottomBar/InventoryButton";
const char* const kCasesButton = "Canvas/BottomBar/CasesButton";

// The inventory of 10,000 skins shown; returns how long the press and the frame that showed it
// took.
double OpenInventory(Game& game) {
    const auto pressed = Clock::now();
    game.Click(kInventoryButton);
    game.Frame();
    return MsSince(pressed);
}

SceneResult Start(const SceneOptions& options) {
    Game game(0);
    SceneResult r;
    r.eventMs = std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count() -
                static_cast<double>(options.startedNs) / 1e6;
    return r;
}

SceneResult Menu(const SceneOptions& options) {
    Game game(0);
    game.Load();
    game.Shot(options, "menu");
    SceneResult r;
    game.TimeFrames(600, r.framesMs);
    return r;
}

// The most expensive case's panel, rolled again and again with a balance that never runs out.
class Strip {
public:
    explicit Strip(Game& game) {
        game.Load();
        game.Find("Camera").GetComponent<Coins>()->CoinsSave(1e7f);
        game.Click("Canvas/Center/Cases/CaseList/Viewport/Content/crown");
        game.Frame();
        roll_ = game.Find("Canvas/Modals/CasePanel").GetComponent<OpenCase>();
    }
    void EnsureRolling() {
        if (roll_->open) return;
        if (roll_->winObj.PanelWinDrop->activeSelf()) roll_->SellEndSaveDrop(true);
        roll_->simulateCases();
    }
    bool rolling() const { return roll_->open; }

private:
    OpenCase* roll_ = nullptr;
};

SceneResult StripFirst(const SceneOptions&) {
    Game game(0);
    Strip strip(game);
    SceneResult r;
    strip.EnsureRolling();
    while (strip.rolling() && r.framesMs.size() < 1200) r.framesMs.push_back(game.Frame());
    return r;
}

SceneResult StripRunning(const SceneOptions& options) {
    Game game(0);
    Strip strip(game);
    for (int i = 0; i < 600; ++i) {
        strip.EnsureRolling();
        game.Frame();
    }
    strip.EnsureRolling();
    game.Frames(90);  // a second and a half into the roll: the strip at full speed
    game.Shot(options, "strip");
    SceneResult r;
    game.TimeFrames(1500, r.framesMs, [&] { strip.EnsureRolling(); });
    return r;
}

SceneResult InventoryOpen(const SceneOptions& options) {
    Game game(kSkins);
    game.Load();
    SceneResult r;
    r.eventMs = OpenInventory(game);
    game.Frames(30);
    game.Shot(options, "inventory");
    return r;
}

SceneResult InventoryScroll(const SceneOptions&) {
    Game game(kSkins);
    game.Load();
    OpenInventory(game);
    SceneResult r;
    game.TimeFrames(1200, r.framesMs, Scroller(game.ScrollOf("Canvas/Center/Inventory")));
    return r;
}

// Twenty sales of the card at the top of the grid: the press with the frame that shows it, and
// the two frames after it.
SceneResult InventorySale(const SceneOptions&) {
    Game game(kSkins);
    game.Load();
    OpenInventory(game);
    GameObject& content = game.Find("Canvas/Center/Inventory/Content");
    SceneResult r;
    for (int i = 0; i < 20; ++i) {
        GameObject* card = nullptr;
        for (auto& c : content.children())
            if (!c.destroyed()) {
                card = &c;
                break;
            }
        if (!card || !card->GetComponent<Button>()->Click())
            throw std::runtime_error("no card to sell");
        game.Frames(10);
        const auto pressed = Clock::now();
        game.Click("Canvas/Modals/SellingWindow/Panel/Sell");
        game.Frame();
        double worst = MsSince(pressed);
        for (int k = 0; k < 2; ++k) worst = std::max(worst, game.Frame());
        r.framesMs.push_back(worst);
        game.Frames(5);
    }
    return r;
}

// Leaving the inventory and showing it again, which rebuilds the grid from the file.
SceneResult InventoryRefresh(const SceneOptions&) {
    Game game(kSkins);
    game.Load();
    OpenInventory(game);
    SceneResult r;
    for (int i = 0; i < 10; ++i) {
        game.Frames(5);
        game.Click(kCasesButton);
        game.Frames(5);
        r.framesMs.push_back(OpenInventory(game));
    }
    return r;
}

void OpenMiniGames(Game& game) {
    game.Load();
    game.Click("Canvas/BottomBar/MiniGamesButton");
    game.Frames(10);
}

SceneResult MiniGames(const SceneOptions&) {
    Game game(kSkins);
    OpenMiniGames(game);
    SceneResult r;
    game.TimeFrames(600, r.framesMs);
    return r;
}

// Presses the first `n` cards of a list, as a player marking skins does.
void PressCards(ScrollRect& list, int n) {
    for (auto& card : list.content->children()) {
        if (n-- <= 0) break;
        if (auto* button = card.GetComponent<Button>()) button->Click();
    }
}

// A mini-game opened from its card (the frame that opens it is the event), a few of its skins
// marked, then its list scrolled. `open` shows the list once the screen is open; `shot` names
// the pictures of the list's top and of where the scrolling left it.
SceneResult MiniGameScreen(const SceneOptions& options, const std::string& game_,
                           const std::string& screen, const std::string& shot, int marks = 0,
                           const std::function<void(Game&)>& open = {}) {
    Game game(kSkins);
    OpenMiniGames(game);
    game.Click("Canvas/Center/MiniGames/" + game_ + "/Play");
    SceneResult r;
    r.eventMs = game.Frame();
    if (open) {
        open(game);
        r.eventMs = game.Frame();
    }
    game.Frames(10);
    ScrollRect& list = game.ScrollOf("Canvas/Center/" + screen);
    PressCards(list, marks);
    game.Frames(10);
    game.Shot(options, shot + "-top");
    game.TimeFrames(900, r.framesMs, Scroller(list));
    game.Shot(options, shot + "-scrolled");
    return r;
}

// The craft's picker of skins, shown by choosing the first target.
SceneResult CraftPicker(const SceneOptions& options) {
    return MiniGameScreen(options, "Craft", "MiniGamesCraft/PanelCrafting", "craft-picker", 6,
                          [](Game& game) {
                              auto& targets = game.Find(
                                  "Canvas/Center/MiniGamesCraft/ItemsCraft/Targets/"
                                  "Content");
                              targets.children().begin()->GetComponent<Button>()->Click();
                          });
}

// The bet screen's list scrolled, then the wheel turning, bet after bet.
SceneResult RouletteScene(const SceneOptions& options) {
    SceneResult r = MiniGameScreen(options, "Roulette", "MiniGamesRoulette", "roulette", 2);
    Game game(kSkins);
    OpenMiniGames(game);
    game.Click("Canvas/Center/MiniGames/Roulette/Play");
    game.Frames(10);
    const std::string choice = "Canvas/Center/MiniGamesRoulette/Choice/";
    const std::string wheel = "Canvas/Center/MiniGamesRoulette/Roulette/";
    for (int bet = 0; bet < 3; ++bet) {
        GameObject& cards = *game.ScrollOf(choice + "ChoiceDrop").content;
        if (!cards.childCount() || !cards.children().begin()->GetComponent<Button>()->Click())
            throw std::runtime_error("no card to bet");
        game.Click(choice + "Colors/ColorRed");
        game.Click(choice + "Bet");
        game.Frames(5);
        game.Click(wheel + "Spin");
        for (int i = 0; i < 1200 && !game.Find(wheel + "Again").activeSelf(); ++i) {
            r.framesMs.push_back(game.Frame());
            if (bet == 0 && i == 60) game.Shot(options, "wheel");
        }
        game.Click(wheel + "Again");
        game.Frames(10);
    }
    return r;
}

}  // namespace

const std::vector<std::string>& SceneNames() {
    static const std::vector<std::string> names{"start",          "menu",
                                                "strip-first",    "strip",
                                                "inventory-open", "inventory-scroll",
                                                "inventory-sale", "inventory-refresh",
                                                "minigames",      "contracts",
                                                "craft",          "craft-picker",
                                                "roulette"};
    return names;
}

SceneResult RunScene(const std::string& name, const SceneOptions& options) {
    static const std::map<std::string, std::function<SceneResult(const SceneOptions&)>> scenes{
        {"start", Start},
        {"menu", Menu},
        {"strip-first", StripFirst},
        {"strip", StripRunning},
        {"inventory-open", InventoryOpen},
        {"inventory-scroll", InventoryScroll},
        {"inventory-sale", InventorySale},
        {"inventory-refresh", InventoryRefresh},
        {"minigames", MiniGames},
        {"contracts",
         [](const SceneOptions& o) {
             return MiniGameScreen(o, "Contracts", "MiniGamesContracts", "contracts", 3);
         }},
        {"craft",
         [](const SceneOptions& o) {
             return MiniGameScreen(o, "Craft", "MiniGamesCraft", "craft");
         }},
        {"craft-picker", CraftPicker},
        {"roulette", RouletteScene},
    };
    auto it = scenes.find(name);
    if (it == scenes.end()) return {{}, -1, "no scene " + name};
    try {
        return it->second(options);
    } catch (const std::exception& e) {
        return {{}, -1, e.what()};
    }
}

}  // namespace cr::bench
