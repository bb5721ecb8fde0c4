#include "web/PromoCodes.h"

#include <sqlite3.h>

#include "store/SqliteStatement.h"
#include "store/Store.h"

namespace cr::hub {
namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS promo_codes (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    code TEXT NOT NULL UNIQUE,
    amount INTEGER NOT NULL CHECK (amount > 0),
    quantity INTEGER NOT NULL CHECK (quantity >= 0),
    expires INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL DEFAULT (strftime('%s','now')));
)";

PromoCodes::Code Read(SqliteStatement& s) {
    return {static_cast<int>(s.Int(0)), s.String(1), static_cast<int>(s.Int(2)),
            static_cast<int>(s.Int(3)), s.Int(4)};
}

}  // namespace

PromoCodes::PromoCodes(const std::string& storeUrl) {
    const std::string sqlite = "sqlite:";
    if (storeUrl.rfind(sqlite, 0) != 0 || storeUrl.size() <= sqlite.size())
        throw StoreError("unsupported store \"" + storeUrl + "\" (expected sqlite:PATH)");
    const std::string path = storeUrl.substr(sqlite.size());
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError("cannot open store " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    char* error = nullptr;
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close(db_);
        throw StoreError("store failure: " + message);
    }
}

PromoCodes::~PromoCodes() {
    sqlite3_close(db_);
}

bool PromoCodes::Normalize(std::string& code) {
    if (code.empty() || code.size() > 32) return false;
    for (char& c : code) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

PromoCodes::Outcome PromoCodes::Redeem(const std::string& code, std::int64_t now, Code& redeemed) {
    std::lock_guard lock(mutex_);
    // One statement: two players can never take the last redemption both.
    SqliteStatement take(db_,
                         "UPDATE promo_codes SET quantity = quantity - 1 WHERE code = ?1 AND "
                         "quantity > 0 AND (expires = 0 OR expires > ?2) "
                         "RETURNING id, code, amount, quantity, expires");
    take.Bind(1, code).Bind(2, now);
    if (take.Step()) {
        redeemed = Read(take);
        return Outcome::Redeemed;
    }
    SqliteStatement find(db_,
                         "SELECT id, code, amount, quantity, expires FROM promo_codes "
                         "WHERE code = ?1");
    find.Bind(1, code);
    if (!find.Step()) return Outcome::Unknown;
    const Code found = Read(find);
    return found.quantity <= 0 ? Outcome::UsedUp : Outcome::Expired;
}

bool PromoCodes::Create(const Code& code) {
    std::lock_guard lock(mutex_);
    SqliteStatement insert(db_,
                           "INSERT OR IGNORE INTO promo_codes (code, amount, quantity, expires) "
                           "VALUES (?1, ?2, ?3, ?4)");
    return insert.Bind(1, code.code)
               .Bind(2, code.amount)
               .Bind(3, code.quantity)
               .Bind(4, code.expires)
               .Run() == 1;
}

std::vector<PromoCodes::Code> PromoCodes::List() {
    std::lock_guard lock(mutex_);
    SqliteStatement all(db_,
                        "SELECT id, code, amount, quantity, expires FROM promo_codes ORDER BY id");
    std::vector<Code> codes;
    while (all.Step()) codes.push_back(Read(all));
    return codes;
}

}  // namespace cr::hub
