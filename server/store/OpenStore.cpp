#include "store/OpenStore.h"

#include "store/SqliteStore.h"

namespace cr::hub {

std::unique_ptr<Store> OpenStore(const std::string& url) {
    const std::string sqlite = "sqlite:";
    if (url.rfind(sqlite, 0) == 0 && url.size() > sqlite.size()) {
        return std::make_unique<SqliteStore>(url.substr(sqlite.size()));
    }
    throw StoreError("unsupported store \"" + url + "\" (expected sqlite:PATH)");
}

}  // namespace cr::hub
