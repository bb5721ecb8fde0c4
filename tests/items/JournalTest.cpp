#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "InventoryFixture.h"
#include "items/Drop.h"
#include "items/InventoryXml.h"
#include "platform/FileFaults.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace cr::test {
namespace {

namespace fs = std::filesystem;

// The game's stores on a data folder, as one start of the game sees them: the wallet, the
// inventory store with its message window, the test catalogue; the first frame has run.
struct Device {
    explicit Device(const fs::path& dir) : services(Services::OnDisk(dir)), scene(*services) {
        GameObject& camera = scene.root().AddChild("Camera");
        camera.AddComponent<Coins>().startCoins = 100;
        items = &scene.root().AddChild("ItemsList").AddComponent<Items>();
        FillTestCatalogue(*items);
        inventory = &camera.AddComponent<Inventory>();
        inventory->windowsSilling.windows = scene.root().AddChild("SellWindow");
        inventory->messageWindow = scene.root().AddChild("MessageWindow");
        inventory->messageText = scene.root().AddChild("Message").AddComponent<Text>("");
        scene.Tick(1.0 / 60);
    }

    std::string Message() const { return inventory->messageText->text(); }
    std::vector<std::pair<int, int>> Skins() {
        std::vector<std::pair<int, int>> skins;
        inventory->Load();
        for (auto drop : inventory->globalRoot.children("InventoryDrop"))
            skins.emplace_back(*DropNumber(drop.attribute("id")),
                               *DropNumber(drop.attribute("idItems")));
        return skins;
    }
    // "coins | id:idItems ..." by saved id: everything of value on the device.
    std::string State() {
        std::string state = MoneyOf(services->prefs().GetFloat("Coins")) + " |";
        auto skins = Skins();
        std::sort(skins.begin(), skins.end());
        for (auto [id, idItems] : skins)
            state += " " + std::to_string(id) + ":" + std::to_string(idItems);
        return state;
    }
    static std::string MoneyOf(float coins) {
        return std::to_string(static_cast<int>(coins * 100));
    }
    float Price(int idItems) const {
        return items->item[static_cast<std::size_t>(idItems)].itemsPricent;
    }

    std::unique_ptr<Services> services;
    Scene scene;
    Items* items = nullptr;
    Inventory* inventory = nullptr;
};

// Each operation as the game runs it on the store, on the first skins of the inventory.
using Operation = std::function<void(Device&)>;

void Sale(Device& device) {
    auto skins = device.Skins();
    if (skins.empty()) return;  // the file could not be read
    auto [id, idItems] = skins.front();
    GameObject& card = device.scene.root().AddChild("Card");
    card.AddComponent<Image>();
    auto& drop = card.AddComponent<Drop>();
    drop.idSaveItems = id;
    drop.idItems = idItems;
    device.inventory->WindowsSilling(card);
    device.inventory->SellingDrop();
}

std::vector<int> FirstIds(Device& device, std::size_t n) {
    std::vector<int> ids;
    for (auto [id, idItems] : device.Skins())
        if (ids.size() < n) ids.push_back(id);
    return ids;
}

void BulkSale(Device& device) {
    auto ids = FirstIds(device, 3);
    if (ids.size() < 3) return;  // the file could not be read
    device.inventory->SellMany(ids);
}

void Contract(Device& device) {
    auto spent = FirstIds(device, 3);
    if (spent.size() < 3) return;  // the file could not be read
    PlayerChange contract = MakeChange("contract", spent, {{0, 9}});
    device.inventory->Commit(contract);
}

void Craft(Device& device) {
    auto spent = FirstIds(device, 5);
    if (spent.size() < 5) return;  // the file could not be read
    PlayerChange craft = MakeChange("craft", spent, {{0, 11}});
    device.inventory->Commit(craft);
}

// A roll records the outcome it was drawn with as it takes the price or the stake; `cutShort`
// ends the run there, as a kill during the roll's motion would.
void CaseRoll(Device& device, bool cutShort) {
    PlayerChange payment = MakeChange("case", {}, {}, -1);
    PlayerChange prize = MakeChange("prize", {}, {{0, 7}});
    if (device.inventory->StartRoll(payment, prize) == Inventory::Outcome::NotSaved) return;
    if (cutShort) _exit(0);
    device.inventory->SettleRoll(prize);
}
void CaseRoll(Device& device) {
    CaseRoll(device, false);
}

void RouletteSpin(Device& device, bool cutShort) {
    auto skins = device.Skins();
    if (skins.empty()) return;  // the file could not be read
    auto [id, idItems] = skins.front();
    PlayerChange stake = MakeChange("roulette", {id});
    PlayerChange win = MakeChange("roulette", {}, {}, 2 * device.Price(idItems));
    if (device.inventory->StartRoll(stake, win) == Inventory::Outcome::NotSaved) return;
    if (cutShort) _exit(0);
    device.inventory->SettleRoll(win);
}
void RouletteSpin(Device& device) {
    RouletteSpin(device, false);
}

struct Case {
    const char* name;
    Operation run;
};
const Case kOperations[] = {{"sale", Sale},
                            {"bulk sale", BulkSale},
                            {"contract", Contract},
                            {"craft", Craft},
                            {"case roll", [](Device& d) { CaseRoll(d); }},
                            {"roulette spin", [](Device& d) { RouletteSpin(d); }}};

class JournalTest : public ::testing::Test {
protected:
    // Six skins and 100 coins on disk, the journal empty.
    void SetUp() override {
        Device device(dir.path());
        for (int idItems : {3, 4, 5, 6, 8, 10}) {
            pugi::xml_document drop = NewInventoryDrop(device.services->prefs(), idItems);
            ASSERT_TRUE(device.inventory->SaveInventory(drop.first_child()));
        }
    }
    std::string StateNow() { return Device(dir.path()).State(); }
    // The state the operation leaves and how many file steps it takes, run whole on a copy.
    std::pair<std::string, int> RunWhole(const Operation& run) {
        TempDir copy;
        fs::copy(dir.path(), copy.path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        Device device(copy.path());
        FileFaults counting;
        run(device);
        int steps = counting.count();
        return {device.State(), steps};
    }
    void Restore(const fs::path& from) {
        fs::remove_all(dir.path());
        fs::copy(from, dir.path(), fs::copy_options::recursive);
    }

    TempDir dir;
};

// Killed at every file step of every operation, the next start shows the device as it was
// before the operation or as the whole operation left it, never in between.
TEST_F(JournalTest, AKillAtAnyWriteStepLeavesTheOperationWholeOrUndone) {
    TempDir start;
    fs::copy(dir.path(), start.path(), fs::copy_options::recursive);
    int kills = 0;
    for (const Case& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        Restore(start.path());
        const std::string before = StateNow();
        auto [after, steps] = RunWhole(operation.run);
        ASSERT_NE(before, after);
        ASSERT_GT(steps, 4);
        for (int step = 1; step <= steps; ++step) {
            Restore(start.path());
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                Device device(dir.path());
                FileFaults killer(step, true);
                operation.run(device);
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << "step " << step;
            ++kills;
            Device next(dir.path());
            std::string now = next.State();
            EXPECT_TRUE(now == before || now == after)
                << "killed at step " << step << " of " << steps << ": " << now << "; before "
                << before << ", after " << after;
            EXPECT_EQ(Device(dir.path()).State(), now) << "a second start changes nothing more";
        }
    }
    std::cout << "[ figures  ] " << kills << " kills at write steps, none lost value\n";
}

// A roll whose run ends between taking the price (or the stake) and the prize is finished at
// the next start with the prize it was drawn with: the state a whole roll leaves, never the one
// before it, so ending the game cannot buy a second draw. The player is told what it gave.
TEST_F(JournalTest, ARollCutShortIsFinishedWithItsRecordedPrizeNotGivenBack) {
    struct Roll {
        const char* name;
        void (*run)(Device&, bool);
        const char* told;
    } rolls[] = {
        {"case roll", CaseRoll,
         "Your last case opening was cut short and has been finished: your prize"},
        {"roulette spin", RouletteSpin,
         "Your last roulette spin was cut short and has been finished: you win +"},
    };
    TempDir start;
    fs::copy(dir.path(), start.path(), fs::copy_options::recursive);
    for (const Roll& roll : rolls) {
        SCOPED_TRACE(roll.name);
        Restore(start.path());
        const std::string before = StateNow();
        const std::string after = RunWhole([&](Device& d) { roll.run(d, false); }).first;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Device device(dir.path());
            roll.run(device, true);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        Device next(dir.path());
        EXPECT_EQ(next.State(), after) << "before the roll: " << before;
        EXPECT_NE(next.Message().find(roll.told), std::string::npos) << next.Message();
        EXPECT_FALSE(fs::exists(dir.path() / "journal.dat"));
        EXPECT_EQ(Device(dir.path()).State(), after) << "a second start changes nothing more";
    }
}

// Each file step failed in turn (EIO): the player is told, nothing is lost, and the next start
// shows the device before or after the whole operation.
TEST_F(JournalTest, AFailedStepIsToldAndLosesNothing) {
    TempDir start;
    fs::copy(dir.path(), start.path(), fs::copy_options::recursive);
    for (const Case& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        Restore(start.path());
        const std::string before = StateNow();
        auto [after, steps] = RunWhole(operation.run);
        for (int step = 1; step <= steps; ++step) {
            Restore(start.path());
            std::string message;
            std::optional<FileStep> failed;
            {
                Device device(dir.path());
                FileFaults fault(step);
                operation.run(device);
                failed = fault.failed();
                message = device.Message();
            }
            ASSERT_TRUE(failed.has_value()) << "step " << step;
            std::string now = StateNow();
            EXPECT_TRUE(now == before || now == after)
                << "step " << step << " failed: " << now << "; before " << before << ", after "
                << after;
            // Only the journal's removal may fail unnoticed: the next start removes it.
            if (*failed != FileStep::Remove) {
                EXPECT_FALSE(message.empty()) << "step " << step << " failed without a word";
            }
        }
    }
}

// The exact sequence that once sold the wrong skin: the settings are lost while the inventory
// survives; the next prize must not take a saved id the file already holds, and selling it
// leaves the older skins alone. The player is told the settings started afresh.
TEST_F(JournalTest, ALostCounterGoesOnFromTheHighestSavedId) {
    for (const char* name : {"settings.dat", "settings.dat.previous"})
        fs::remove(dir.path() / name);
    Device device(dir.path());
    EXPECT_NE(device.Message().find("could not be restored"), std::string::npos)
        << device.Message();
    const auto older = device.Skins();
    pugi::xml_document prize = NewInventoryDrop(device.services->prefs(), 12);
    const int id = prize.first_child().attribute("id").as_int();
    for (auto [saved, idItems] : older) EXPECT_NE(id, saved) << "a saved id handed out twice";
    ASSERT_TRUE(device.inventory->SaveInventory(prize.first_child()));
    GameObject& card = device.scene.root().AddChild("Card");
    card.AddComponent<Image>();
    auto& drop = card.AddComponent<Drop>();
    drop.idSaveItems = id;
    drop.idItems = 12;
    device.inventory->WindowsSilling(card);
    device.inventory->SellingDrop();
    EXPECT_EQ(device.Skins(), older);
}

// A balance the disk did not take is told, as a failed inventory write is.
TEST_F(JournalTest, AFailedBalanceWriteIsTold) {
    Device device(dir.path());
    FileFaults fault(1);
    device.scene.Find("Camera")->GetComponent<Coins>()->AddCoins(5);
    ASSERT_TRUE(fault.failed());
    EXPECT_EQ(device.Message(),
              "The balance could not be saved on the device. The last change will be lost when "
              "the game closes.");
}

// Plays the operations in turn for ever on `dir`. Before each, it runs the operation whole on
// a copy and announces on `announce` "before<TAB>after": the two states the next start may show.
[[noreturn]] void PlayForever(const fs::path& dir, const fs::path& reference, int announce) {
    Device device(dir);
    for (std::size_t k = 0;; ++k) {
        const Operation& run = device.Skins().size() < 6
                                   ? kOperations[3].run
                                   : kOperations[k % std::size(kOperations)].run;
        fs::remove_all(reference);
        fs::copy(dir, reference, fs::copy_options::recursive);
        std::string line = device.State() + "\t";
        {
            Device copy(reference);
            run(copy);
            line += copy.State() + "\n";
        }
        if (::write(announce, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            _exit(3);
        run(device);
    }
}

// Killed at random moments while it plays every operation, each next start shows the device
// before or after the operation in flight. CASEROLL_KILLS sets how many kills (1,000 or more
// for a long run).
TEST_F(JournalTest, KilledAtRandomMomentsEachStartShowsAWholeOperation) {
    const char* wanted = std::getenv("CASEROLL_KILLS");
    const int kills = wanted ? std::atoi(wanted) : 60;
    const fs::path reference = dir.path().string() + "-reference";
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> delayMicros(5000, 90000);
    int inFlight = 0, completed = 0;
    for (int kill = 0; kill < kills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            PlayForever(dir.path(), reference, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: status " << status;
        std::string all, last;
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            all.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeFds[0]);
        if (!all.empty()) {
            all.pop_back();  // every announcement ends in a new line
            last = all.substr(all.rfind('\n') + 1);
        }
        const std::string now = StateNow();
        if (last.empty()) continue;  // killed before its first operation
        ++inFlight;
        const std::string before = last.substr(0, last.find('\t'));
        const std::string after = last.substr(last.find('\t') + 1);
        completed += now == after && now != before;
        ASSERT_TRUE(now == before || now == after)
            << "kill " << kill << ": " << now << "; before " << before << ", after " << after;
    }
    fs::remove_all(reference);
    std::cout << "[ figures  ] " << kills << " kills at random moments, " << inFlight
              << " with an operation in flight (" << completed
              << " found whole at the next start), none lost value\n";
}

}  // namespace
}  // namespace cr::test
