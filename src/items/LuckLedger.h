#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace cr {

class Scene;

// What the device remembers of the player's luck: every case opened with the chances it gave,
// the coins each game took and gave back, the best prize and the balance after each play. The
// record is its own file ("Luck.json"), rewritten whole and atomically after each play; a file
// that cannot be read is kept aside and a new record begins.
class LuckLedger : public Component {
public:
    enum Game { kCases, kContracts, kCraft, kRoulette, kGameCount };
    static constexpr int kRarities = 5;                 // 1 Blue .. 5 Amber
    static constexpr std::size_t kBalancePoints = 400;  // the oldest points go first

    struct Coins {
        double spent = 0;
        double won = 0;
    };
    struct RarityCount {
        long got = 0;
        double expected = 0;  // the sum of the chances of the cases opened
    };
    struct BalancePoint {
        long long at = 0;  // seconds since 1970
        double balance = 0;
    };
    struct Book {
        long casesOpened = 0;
        std::array<Coins, kGameCount> games{};
        std::array<RarityCount, kRarities> rarities{};  // index rarity - 1
        int bestId = -1;
        std::string bestName;
        double bestPrice = 0;
        std::vector<BalancePoint> balance;
    };
    enum class Verdict { TooFew, Normal, Lucky, Unlucky };

    // One case opened: its price, the prize, and each rarity's chance (index 1..5) of the case.
    void CaseOpened(double price, int prizeId, const std::array<double, 6>& rarityChances);
    // One play of a mini-game: the coins' worth it took and what it gave back.
    void GamePlayed(Game game, double spent, double won);

    const Book& book() const { return book_; }
    // Whether the prizes of `rarity` so far are what the chances lead one to expect.
    Verdict Judge(int rarity) const;

    std::string path;

protected:
    void Awake() override;

private:
    void AddBalancePoint();
    void Save();

    Book book_;
};

// Tells the ledger on "Camera", if there is one, of one play of `game`.
void RecordPlay(Scene& scene, LuckLedger::Game game, double spent, double won);

// `got` prizes of a kind in `tries` openings that promised `expected` of them: normal when the
// count lies inside the central 95 % of the binomial with the openings' mean chance, else lucky
// (above) or unlucky (below). Too few with no openings.
LuckLedger::Verdict JudgeLuck(long got, double expected, long tries);

// The book as the file holds it, and back; nothing when the text is not a ledger.
std::string LedgerText(const LuckLedger::Book& book);
bool ReadLedger(const std::string& text, LuckLedger::Book& book);

}  // namespace cr
