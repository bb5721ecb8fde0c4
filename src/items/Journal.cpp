/*
 * Keeps a single sealed PlayerChange on disk and tells whether it has already been carried out.
 * Write numbers the change from the settings store's counter, Done compares that number with the
 * counter, and Settled or Clear removes the file. Read turns whatever a run left behind into a
 * change or into one of two failure flags. ToJson and FromJson must agree on the keys, since Read
 * relies on both.
 */
#include "items/Journal.h"

#include "platform/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/Prefs.h"

namespace cr {

PlayerChange MakeChange(std::string kind, std::vector<int> spent,
                        std::vector<std::pair<int, int>> gained, float paid) {
    PlayerChange change;
    change.kind = std::move(kind);
    change.spent = std::move(spent);
    change.gained = std::move(gained);
    change.paid = paid;
    return change;
}

// Optional parts are written when they are set. A missing "lastSavedId" is read back as 0, which
// stands for an unchanged counter.
nlohmann::json ToJson(const PlayerChange& change) {
    nlohmann::json json = {{"sequence", change.sequence},
                           {"kind", change.kind},
                           {"spent", change.spent},
                           {"paid", change.paid}};
    json["gained"] = nlohmann::json::array();
    for (auto [id, idItems] : change.gained) json["gained"].push_back({id, idItems});
    if (change.coins) json["coins"] = *change.coins;
    if (change.lastSavedId) json["lastSavedId"] = change.lastSavedId;
    if (!change.pending.is_null()) json["pending"] = change.pending;
    return json;
}

// Fills a local change first, so `change` keeps its old value when a key is missing or has the
// wrong type.
bool FromJson(const nlohmann::json& json, PlayerChange& change) {
    try {
        PlayerChange read;
        read.sequence = json.at("sequence").get<long long>();
        read.kind = json.at("kind").get<std::string>();
        read.spent = json.at("spent").get<std::vector<int>>();
        read.paid = json.at("paid").get<float>();
        for (const auto& entry : json.at("gained"))
            read.gained.emplace_back(entry.at(0).get<int>(), entry.at(1).get<int>());
        if (json.contains("coins")) read.coins = json["coins"].get<float>();
        read.lastSavedId = json.value("lastSavedId", 0);
        if (json.contains("pending")) read.pending = json["pending"];
        change = std::move(read);
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

Journal::Journal(std::filesystem::path dataDir, Prefs& prefs, Log& log)
    : path_(dataDir / "journal.dat"), prefs_(prefs), log_(log) {}

bool Journal::Write(PlayerChange& change) {
    // With a stored counter of 41 the change becomes number 42, and Done stays false until the
    // store records 42. A change that already has a number keeps it, so writing it again replaces
    // the same operation.
    if (change.sequence == 0)
        change.sequence = static_cast<long long>(prefs_.GetInt(kSequenceKey)) + 1;
    if (auto error = WriteFileAtomic(path_, prefs_.Seal(ToJson(change).dump()), true);
        !error.empty()) {
        log_.Error("journal: " + error);
        return false;
    }
    return true;
}

bool Journal::Done(const PlayerChange& change) const {
    return change.sequence <= prefs_.GetInt(kSequenceKey);
}

void Journal::Settled(const PlayerChange& change) {
    if (!change.pending.is_null()) return;  // the roll still needs its record
    // A leftover file is worth just a warning: once the store's counter has reached its number,
    // Done reports it as written.
    if (!Clear()) log_.Warning("journal: a finished operation stays in " + path_.string());
}

bool Journal::Clear() {
    if (auto error = RemoveFile(path_); !error.empty()) {
        log_.Error("journal: " + error);
        return false;
    }
    return true;
}

// A missing file gives an empty result. A failed read sets `failed` and leaves the file in place,
// while bytes that do not unseal or parse are moved aside and set `damaged`.
Journal::Leftover Journal::Read() {
    Leftover left;
    FileRead read = ReadFile(path_);
    if (read.status == FileRead::Status::Missing) return left;
    if (!read.ok()) {
        log_.Error("journal: " + read.error);
        left.failed = true;
        return left;
    }
    std::string plain;
    PlayerChange change;
    if (prefs_.Unseal(read.bytes, plain)) {
        auto json = nlohmann::json::parse(plain, nullptr, false);
        if (!json.is_discarded() && FromJson(json, change)) {
            left.change = std::move(change);
            return left;
        }
    }
    auto aside = KeepAside(path_);
    log_.Error("journal: " + path_.string() + " is not ours or is damaged; " +
               (aside.empty() ? "it is left as it is" : "kept it as " + aside.string()));
    left.damaged = true;
    return left;
}

}  // namespace cr
