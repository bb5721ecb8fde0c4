#include "TestStore.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

#include "store/PgConnection.h"

namespace cr::hub::test {

namespace {

// Left by the run's fixture beside the URL file when there is no server to start.
std::filesystem::path MissingNote(const char* urlFile) {
    return std::string(urlFile) + ".missing";
}

}  // namespace

std::optional<std::string> TestStore::Unavailable() {
    const char* urlFile = std::getenv("CASEROLL_TEST_POSTGRES");
    if (!urlFile || !*urlFile) return std::nullopt;
    std::ifstream note(MissingNote(urlFile));
    if (!note) return std::nullopt;
    std::string why;
    std::getline(note, why);
    return why;
}

TestStore::TestStore(const std::filesystem::path& dir) {
    const char* urlFile = std::getenv("CASEROLL_TEST_POSTGRES");
    if (!urlFile || !*urlFile) {
        url_ = "sqlite:" + (dir / "hub.sqlite").string();
        return;
    }
    std::ifstream in(urlFile);
    std::getline(in, server_);
    if (server_.empty()) throw std::runtime_error(std::string("no server URL in ") + urlFile);
    static std::atomic<int> count{0};
    schema_ = "t" + std::to_string(::getpid()) + "_" + std::to_string(count++);
    Execute("CREATE SCHEMA " + schema_);
    // Named after the schema too, so that a test can find its own connections on the server.
    url_ = server_ + "?options=-csearch_path%3D" + schema_ + "&application_name=" + schema_;
}

TestStore::~TestStore() {
    if (!Postgres()) return;
    try {
        Execute("DROP SCHEMA " + schema_ + " CASCADE");
    } catch (const std::exception&) {
        // The server of the run goes away with its data at the end anyway.
    }
}

void TestStore::Execute(const std::string& sql) const {
    PgConnection connection(server_);
    if (Postgres()) connection.ExecuteScript("SET search_path = " + schema_);
    connection.ExecuteScript(sql);
}

}  // namespace cr::hub::test
