#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace cr::hub {

// The promo codes in the hub's SQLite file, on a connection of their own (the file is in
// write-ahead mode, so it shares well). Codes are upper case; each may be redeemed `quantity`
// more times, until `expires` when that is set.
class PromoCodes {
public:
    struct Code {
        int id = 0;
        std::string code;
        int amount = 0;
        int quantity = 0;          // redemptions left
        std::int64_t expires = 0;  // Unix seconds; 0: never
    };
    enum class Outcome { Redeemed, Unknown, UsedUp, Expired };

    // Opens the store a URL names ("sqlite:PATH") and adds the table when it is missing;
    // throws StoreError when it cannot.
    explicit PromoCodes(const std::string& storeUrl);
    ~PromoCodes();
    PromoCodes(const PromoCodes&) = delete;
    PromoCodes& operator=(const PromoCodes&) = delete;

    // Takes one redemption when the code is live; `redeemed` is the code after it.
    Outcome Redeem(const std::string& code, std::int64_t now, Code& redeemed);
    // False when the code exists already.
    bool Create(const Code& code);
    std::vector<Code> List();

    // Upper case; true when what is left is a code we can hand out: 1 to 32 letters A-Z,
    // digits, '-' or '_' (nothing that the reply's encoding could mangle).
    static bool Normalize(std::string& code);

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace cr::hub
