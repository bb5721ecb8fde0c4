/*
 * Keeps running totals of plays and judges whether the prizes match their chances. Awake loads the
 * book from its file, CaseOpened and GamePlayed update it in memory, add a balance point and then
 * save the whole book. LedgerText and ReadLedger are the two directions of the file format and
 * must change together. Judge feeds one rarity's totals to JudgeLuck, which compares them with a
 * binomial distribution.
 */
#include "items/LuckLedger.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "items/Coins.h"
#include "items/Items.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/store/AtomicFile.h"

namespace cr {
namespace {

using Json = nlohmann::json;
// Indexed by LuckLedger::Game, so the order must follow that enum. The names are also keys in the
// saved file.
constexpr const char* kGameNames[] = {"cases", "contracts", "craft", "roulette"};

long long NowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string LedgerText(const LuckLedger::Book& book) {
    Json games = Json::object();
    for (int g = 0; g < LuckLedger::kGameCount; ++g)
        games[kGameNames[g]] = {{"spent", book.games[static_cast<std::size_t>(g)].spent},
                                {"won", book.games[static_cast<std::size_t>(g)].won}};
    Json rarities = Json::array();
    for (const auto& r : book.rarities)
        rarities.push_back({{"got", r.got}, {"expected", r.expected}});
    Json balance = Json::array();
    for (const auto& point : book.balance) balance.push_back({point.at, point.balance});
    Json root = {
        {"version", 1},
        {"casesOpened", book.casesOpened},
        {"games", games},
        {"rarities", rarities},
        {"best", {{"id", book.bestId}, {"name", book.bestName}, {"price", book.bestPrice}}},
        {"balance", balance}};
    return root.dump(1);
}

// Reads into a local book and hands it over at the end, so `book` is unchanged when the result is
// false.
bool ReadLedger(const std::string& text, LuckLedger::Book& book) {
    Json root = Json::parse(text, nullptr, false);
    if (!root.is_object() || root.value("version", 0) != 1) return false;
    LuckLedger::Book read;
    try {
        read.casesOpened = root.at("casesOpened").get<long>();
        for (int g = 0; g < LuckLedger::kGameCount; ++g) {
            const Json& game = root.at("games").at(kGameNames[g]);
            read.games[static_cast<std::size_t>(g)] = {game.at("spent").get<double>(),
                                                       game.at("won").get<double>()};
        }
        const Json& rarities = root.at("rarities");
        // The count must match exactly, because the position in the list is what ties an entry to
        // its rarity.
        if (!rarities.is_array() || rarities.size() != read.rarities.size()) return false;
        for (std::size_t r = 0; r < read.rarities.size(); ++r)
            read.rarities[r] = {rarities[r].at("got").get<long>(),
                                rarities[r].at("expected").get<double>()};
        const Json& best = root.at("best");
        read.bestId = best.at("id").get<int>();
        read.bestName = best.at("name").get<std::string>();
        read.bestPrice = best.at("price").get<double>();
        for (const Json& point : root.at("balance"))
            read.balance.push_back({point.at(0).get<long long>(), point.at(1).get<double>()});
    } catch (const Json::exception&) {
        return false;
    }
    if (read.casesOpened < 0) return false;
    book = std::move(read);
    return true;
}

// A path set beforehand is kept. With no file yet, the book simply starts empty; an unreadable one
// is moved aside first, since the next save writes to the same path.
void LuckLedger::Awake() {
    if (path.empty()) path = (services().dataDir() / "Luck.json").string();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return;
    auto text = ReadWholeFile(path);
    if (text && ReadLedger(*text, book_)) return;
    std::filesystem::path aside = KeepAside(path);
    services().log.Error(
        "luck ledger: " + path + " cannot be read; " +
        (aside.empty() ? "it could not be moved aside" : "kept as " + aside.string()) +
        "; a new record begins");
}

// A prize id outside the catalogue still counts as an opened case with its price spent, but adds
// nothing to the winnings, the rarity counts or the best prize.
void LuckLedger::CaseOpened(double price, int prizeId, const std::array<double, 6>& rarityChances) {
    ++book_.casesOpened;
    for (std::size_t r = 0; r < book_.rarities.size(); ++r) {
        // `rarities` starts at 0 and the chances at 1, hence the shift. Two cases with a 0.8
        // chance of Blue bring its `expected` to 1.6.
        book_.rarities[r].expected += rarityChances[r + 1];
    }
    double prizePrice = 0;
    const Items* catalogue = nullptr;
    if (GameObject* list = scene().Find("ItemsList")) catalogue = list->GetComponent<Items>();
    if (catalogue && catalogue->Contains(prizeId)) {
        const ItemsParanetrs& skin = catalogue->item[static_cast<std::size_t>(prizeId)];
        prizePrice = skin.itemsPricent;
        if (int r = static_cast<int>(skin.color); r >= 1 && r <= kRarities)
            ++book_.rarities[static_cast<std::size_t>(r - 1)].got;
        // A negative id means no best prize yet, so the first one is taken even at price 0. A
        // later prize of equal price does not replace it.
        if (book_.bestId < 0 || prizePrice > book_.bestPrice) {
            book_.bestId = prizeId;
            book_.bestName = skin.name;
            book_.bestPrice = prizePrice;
        }
    }
    book_.games[kCases].spent += price;
    book_.games[kCases].won += prizePrice;
    // The point is added before saving so that the file includes it.
    AddBalancePoint();
    Save();
}

void LuckLedger::GamePlayed(Game game, double spent, double won) {
    if (game < 0 || game >= kGameCount) return;
    book_.games[static_cast<std::size_t>(game)].spent += spent;
    book_.games[static_cast<std::size_t>(game)].won += won;
    AddBalancePoint();
    Save();
}

void RecordPlay(Scene& scene, LuckLedger::Game game, double spent, double won) {
    // A scene without the camera or the ledger skips the record quietly.
    GameObject* camera = scene.Find("Camera");
    if (auto* ledger = camera ? camera->GetComponent<LuckLedger>() : nullptr)
        ledger->GamePlayed(game, spent, won);
}

// Takes the mean chance p = expected / tries and asks how rare a count this extreme would be. With
// 10 tries and 1 expected, p is 0.1: 4 or more has a probability of about 0.013, so 4 is Lucky,
// while 3 or more has about 0.07, so 3 is Normal. Getting 0 becomes Unlucky at that chance from 36
// tries on.
LuckLedger::Verdict JudgeLuck(long got, double expected, long tries) {
    using Verdict = LuckLedger::Verdict;
    if (tries <= 0 || got < 0 || got > tries) return Verdict::TooFew;
    const double p = std::clamp(expected / static_cast<double>(tries), 0.0, 1.0);
    // Chances of exactly 0 and 1 are settled here, because the logarithms below would be infinite
    // and multiplying them by zero gives NaN.
    if (p == 0) return got == 0 ? Verdict::Normal : Verdict::Lucky;
    if (p == 1) return got == tries ? Verdict::Normal : Verdict::Unlucky;
    // The two tails of Binomial(tries, p) at `got`, summed from the log of each term.
    const double n = static_cast<double>(tries);
    // `lgamma(n + 1)` is the logarithm of n factorial. Working in logarithms keeps large
    // factorials from overflowing.
    const double logP = std::log(p), logQ = std::log1p(-p), logN = std::lgamma(n + 1);
    double atMost = 0, atLeast = 0;
    for (long k = 0; k <= tries; ++k) {
        const double kk = static_cast<double>(k);
        const double term = std::exp(logN - std::lgamma(kk + 1) - std::lgamma(n - kk + 1) +
                                     kk * logP + (n - kk) * logQ);
        // The term at `got` belongs to both tails, so together they come to about 1 or more and
        // cannot both fall below the limit.
        if (k <= got) atMost += term;
        if (k >= got) atLeast += term;
    }
    constexpr double kTail = 0.025;
    if (atLeast < kTail) return Verdict::Lucky;
    if (atMost < kTail) return Verdict::Unlucky;
    return Verdict::Normal;
}

LuckLedger::Verdict LuckLedger::Judge(int rarity) const {
    if (rarity < 1 || rarity > kRarities) return Verdict::TooFew;
    const RarityCount& count = book_.rarities[static_cast<std::size_t>(rarity - 1)];
    // Each opened case counts as one try for the rarity, so the chances summed in `expected`
    // divide by the same number of cases.
    return JudgeLuck(count.got, count.expected, book_.casesOpened);
}

void LuckLedger::AddBalancePoint() {
    GameObject* camera = scene().Find("Camera");
    // The `cr::` is needed because inside this class plain `Coins` means the nested spent and won
    // pair. Without a wallet no point is added, but the play's totals still stand.
    auto* coins = camera ? camera->GetComponent<cr::Coins>() : nullptr;
    if (!coins) return;
    book_.balance.push_back({NowSeconds(), coins->CoinsLoad()});
    // At 401 points the single oldest one goes; a longer list read from a file is cut to 400 in
    // one step.
    if (book_.balance.size() > kBalancePoints)
        book_.balance.erase(book_.balance.begin(),
                            book_.balance.begin() +
                                static_cast<std::ptrdiff_t>(book_.balance.size() - kBalancePoints));
}

void LuckLedger::Save() {
    // The ledger only tells; a failed write costs the player nothing, so it is logged.
    if (auto error = WriteFileAtomic(path, LedgerText(book_)); !error.empty())
        services().log.Error("luck ledger: " + error);
}

}  // namespace cr
