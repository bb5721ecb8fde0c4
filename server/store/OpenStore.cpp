/*
 * Picks the database from the URL's prefix and hands SqlStore a way to open connections, how many
 * to use, and the matching SQL dialect. The lambdas hold their own copy of the path or URL, so
 * they can be called after OpenStore has returned.
 */
#include "store/OpenStore.h"

#include "store/PgConnection.h"
#include "store/SqlStore.h"
#include "store/SqliteConnection.h"

namespace cr::hub {
namespace {

// Enough for the hub's workers to rarely wait, few enough for many hubs on one server.
constexpr int kPostgresConnections = 4;

bool StartsWith(const std::string& text, const std::string& prefix) {
    // A bare prefix such as "sqlite:" does not count, as it names nothing to open.
    return text.rfind(prefix, 0) == 0 && text.size() > prefix.size();
}

}  // namespace

std::unique_ptr<Store> OpenStore(const std::string& url) {
    const std::string sqlite = "sqlite:";
    if (StartsWith(url, sqlite)) {
        const std::string path = url.substr(sqlite.size());
        // One connection: SQLite writes one at a time anyway.
        return std::make_unique<SqlStore>(
            [path] { return std::make_unique<SqliteConnection>(path); }, 1, SqliteDialect());
    }
    if (StartsWith(url, "postgresql://") || StartsWith(url, "postgres://")) {
        return std::make_unique<SqlStore>([url] { return std::make_unique<PgConnection>(url); },
                                          kPostgresConnections, PostgresDialect());
    }
    throw StoreError("unsupported store \"" + StoreUrlForLog(url) +
                     "\" (expected sqlite:PATH or postgresql://USER@HOST:PORT/DB)");
}

std::string StoreUrlForLog(const std::string& url) {
    const auto scheme = url.find("://");
    const auto at = url.find('@');
    if (scheme == std::string::npos || at == std::string::npos || at < scheme) return url;
    const auto colon = url.find(':', scheme + 3);
    if (colon == std::string::npos || colon > at) return url;
    return url.substr(0, colon + 1) + "***" + url.substr(at);
}

}  // namespace cr::hub
