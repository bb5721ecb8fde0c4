/*
 * Kills a process that is busy changing the inventory file and checks what the next start finds on
 * disk. For each round the test forks a child that adds and sells skins through the on-disk store
 * and writes the state it is about to produce into a pipe. The parent kills it after a random
 * delay, starts the game once so that the store can recover, and compares the file with the last
 * two announced states. The state found becomes the starting point of the next round, since the
 * directory is kept throughout.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <pugixml.hpp>

#include "InventoryFixture.h"
#include "items/Drop.h"
#include "items/InventoryXml.h"
#include "platform/widgets/Image.h"

namespace cr::test {
namespace {

// Entries as "id:idItems id:idItems ...", the form the child announces its states in.
std::string StateOf(const std::vector<std::pair<int, int>>& entries) {
    std::string text;
    for (auto [id, idItems] : entries)
        text += (text.empty() ? "" : " ") + std::to_string(id) + ":" + std::to_string(idItems);
    return text;
}

// What the file holds, or why it is not an inventory.
bool ReadState(const std::filesystem::path& file, std::string& state) {
    // On failure the reason replaces the state in the same string, so the caller can print it
    // either way.
    pugi::xml_document document;
    std::string text = ReadFile(file);
    if (!document.load_buffer(text.data(), text.size()))
        return (state = "unparsable: " + text), false;
    pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "root") return (state = "top element " + text), false;
    std::vector<std::pair<int, int>> entries;
    for (auto drop : root.children()) {
        // Both numbers must be readable and the element name must match; one bad entry makes the
        // whole file count as damaged.
        auto id = DropNumber(drop.attribute("id"));
        auto idItems = DropNumber(drop.attribute("idItems"));
        if (std::string_view(drop.name()) != "InventoryDrop" || !id || !idItems)
            return (state = "bad entry in " + text), false;
        entries.emplace_back(*id, *idItems);
    }
    state = StateOf(entries);
    return true;
}

// Keeps skins and sells the oldest, for ever, through the real store on disk. Before each
// change it announces on `announce` the state the file will hold once the change is written.
[[noreturn]] void KeepAndSellForever(const std::filesystem::path& dir, int announce) {
    auto services = Services::OnDisk(dir);
    Scene scene(*services);
    GameObject& camera = scene.root().AddChild("Camera");
    camera.AddComponent<Coins>();
    FillTestCatalogue(scene.root().AddChild("ItemsList").AddComponent<Items>());
    auto& inventory = camera.AddComponent<Inventory>();
    inventory.windowsSilling.windows = scene.root().AddChild("Window");
    scene.Tick(1.0 / 60);

    // A copy of what the file holds, oldest first. It is filled from the loaded inventory because
    // earlier rounds have left skins behind, and from then on it is changed in step with the
    // store.
    std::vector<std::pair<int, int>> entries;
    inventory.Load();
    for (auto drop : inventory.globalRoot.children("InventoryDrop"))
        entries.emplace_back(*DropNumber(drop.attribute("id")),
                             *DropNumber(drop.attribute("idItems")));
    // Sends the state in a single write ending in a newline, which marks the announcement as
    // complete. The child leaves through _exit with its own code for each failure, so the exit
    // handlers and buffered output inherited from the test process do not run a second time.
    auto say = [&] {
        std::string line = StateOf(entries) + "\n";
        if (::write(announce, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            _exit(3);
    };
    for (int k = 0;; ++k) {
        // Adds until there are four skins, then adds on even k and sells on odd k. From an empty
        // file k = 0 to 4 add, giving five skins, k = 5 sells one, k = 6 adds again, and so on, so
        // both kinds of change get interrupted.
        if (entries.size() < 4 || k % 2 == 0) {
            pugi::xml_document drop = NewInventoryDrop(services->prefs(), k % 13);
            entries.emplace_back(drop.first_child().attribute("id").as_int(), k % 13);
            // Announced before saving: if the kill came between a save and a later announcement,
            // the file would hold a state the parent had never heard of.
            say();
            if (!inventory.SaveInventory(drop.first_child())) _exit(4);
        } else {
            // A sale works on a card in the scene, so one is made for the oldest entry, carrying
            // the id and skin number that identify it.
            GameObject& card = scene.root().AddChild("Card");
            card.AddComponent<Image>();
            auto& sold = card.AddComponent<Drop>();
            sold.idSaveItems = entries.front().first;
            sold.idItems = entries.front().second;
            entries.erase(entries.begin());
            say();
            // The window is opened for the card first, then SellingDrop completes the sale of that
            // card.
            inventory.WindowsSilling(card);
            inventory.SellingDrop();
            // A destroyed card is the sign that the sale went through. If it is still there, the
            // copy in entries no longer matches the store and the loop must stop.
            if (!card.destroyed()) _exit(5);
        }
        scene.Tick(1.0 / 60);
    }
}

// The next start of the game on `dir`: the store rolls forward what the journal holds.
void StartOnce(const std::filesystem::path& dir) {
    // Declared before the scene, which uses it, so it is also released after it.
    auto services = Services::OnDisk(dir);
    Scene scene(*services);
    GameObject& camera = scene.root().AddChild("Camera");
    camera.AddComponent<Coins>();
    FillTestCatalogue(scene.root().AddChild("ItemsList").AddComponent<Items>());
    camera.AddComponent<Inventory>();
    scene.Tick(1.0 / 60);
}

// Reads to the end of the pipe, which comes only when no process holds the write end any more; the
// parent must have closed its own copy and the child must be dead. A tail without a newline is
// dropped, which loses nothing: the change it belongs to had not begun.
std::vector<std::string> Lines(int fd) {
    std::string all;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        all.append(buffer, static_cast<std::size_t>(n));
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(all.substr(at, end - at));
    return lines;
}

// A process killed at any moment leaves the file, once the game has started again, as it was
// before the change in flight or as that change made it: never torn, never a third state.
TEST(InventoryCrashTest, KilledAtRandomMomentsTheFileAlwaysHoldsAWrittenState) {
    constexpr int kKills = 200;
    TempDir dir;
    const auto file = dir.path() / "Date.xml";
    // The fixed seed repeats the same delays in each run, although the exact instruction at which
    // a kill lands still depends on the scheduler.
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicros(500, 25000);
    std::string before;  // the state the file held when the round began ("" = no skins)
    int caughtMidWrite = 0, afterWrites = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            KeepAndSellForever(dir.path(), pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // From 0.5 to 25 ms, so a kill may land during the child's start-up as well as in the
        // middle of its changes.
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child loops for ever, so ending in any way other than by a signal means one of its
        // own checks failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: status " << status;
        auto announced = Lines(pipeFds[0]);
        ::close(pipeFds[0]);

        // Recovery runs before the file is read, because a change may still be waiting in the
        // journal at this point.
        StartOnce(dir.path());
        // Stays empty when there is no file yet, which is also how a state without skins is
        // written.
        std::string now;
        if (std::filesystem::exists(file)) {
            ASSERT_TRUE(ReadState(file, now)) << "kill " << kill << ": " << now;
        }
        // The last announcement may or may not have reached the disk, so the one before it is
        // allowed too. After "1:0" and "1:0 2:1" the file may hold either; with a single
        // announcement the older choice is the state from the start of the round, and with none
        // both are that state.
        std::string last = announced.empty() ? before : announced.back();
        std::string previous = announced.size() < 2 ? before : announced[announced.size() - 2];
        ASSERT_TRUE(now == last || now == previous)
            << "kill " << kill << ": the file holds \"" << now << "\", expected \"" << last
            << "\" or \"" << previous << "\"";
        if (!announced.empty()) ++afterWrites;
        // The last announced change did not survive, so the kill came after its announcement and
        // before the change was secured.
        if (!announced.empty() && now != last) ++caughtMidWrite;
        before = now;
    }
    int leftovers = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.starts_with("Date.xml.damaged"))
            << "a kill left a file the store could not read";
        // Unfinished temporary files are counted for the printed figures but do not fail the test.
        leftovers += name.starts_with(".Date.xml.");
    }
    std::cout << "[ figures  ] " << kKills << " kills survived; " << afterWrites
              << " during the loop, " << caughtMidWrite << " of them with a change in flight; "
              << leftovers << " unfinished temporary files left beside the file\n";
}

}  // namespace
}  // namespace cr::test
