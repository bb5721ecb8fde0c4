#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace cr {

class Log;
class Prefs;

// One operation on the player's files, whole or not at all: the skins it takes out of
// "Date.xml" (by saved id), the skins it puts in (with their new saved ids), and the balance
// and saved-id counter it leaves behind. Every step is stated as its end result, so applying it
// twice changes nothing the second time.
struct PlayerChange {
    std::string kind;  // "sale", "contract", "craft", "roulette", "case", "prize"
    std::vector<int> spent;
    std::vector<std::pair<int, int>> gained;  // saved id (0: hand one out), catalogue id
    std::optional<float> coins;               // the stored balance after the operation
    int lastSavedId = 0;                      // the counter after it (0: as it was)
    float paid = 0;                           // coins won (+) or spent (−), for the player
    // A case roll or roulette spin under way: the change that ends it as it was drawn when it
    // began (its prize, or nothing), as JSON, with what the screen needs to show that end under
    // "shown". It stays in the journal after the files are written, until the roll settles; a
    // roll cut short by a crash is finished with it at the next start, never drawn again.
    nlohmann::json pending;
    long long sequence = 0;  // given by the journal
};

PlayerChange MakeChange(std::string kind, std::vector<int> spent,
                        std::vector<std::pair<int, int>> gained = {}, float paid = 0);

// The journal "journal.dat" beside "Date.xml" and the settings: before an operation touches
// either file, its whole intent is written here (atomic replace, sealed like the settings).
// The settings store keeps the sequence number of the last operation fully written
// ("JournalSeq"), so at the next start a journal with a higher number is rolled forward.
class Journal {
public:
    Journal(std::filesystem::path dataDir, Prefs& prefs, Log& log);

    // Numbers a new change (one with sequence 0) and writes it; false (nothing written) when
    // the write failed.
    bool Write(PlayerChange& change);
    // The operation is on disk: the journal keeps only a pending roll, or nothing.
    void Settled(const PlayerChange& change);
    // The operation is given up before any file changed.
    bool Clear();
    // Whether the settings store says this change is already written.
    bool Done(const PlayerChange& change) const;
    // The store's record of the last change written; set in the same settings write.
    static constexpr const char* kSequenceKey = "JournalSeq";

    // What a run left in the journal. `damaged` is set (and the file moved aside) when it
    // exists but cannot be read as ours; `failed` when it could not be read at all.
    struct Leftover {
        std::optional<PlayerChange> change;
        bool damaged = false;
        bool failed = false;
    };
    Leftover Read();

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    Prefs& prefs_;
    Log& log_;
};

nlohmann::json ToJson(const PlayerChange& change);
// False when the JSON is not a change.
bool FromJson(const nlohmann::json& json, PlayerChange& change);

}  // namespace cr
