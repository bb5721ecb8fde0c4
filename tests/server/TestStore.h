#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace cr::hub::test {

// The store a test runs on: a file in the test's folder, or, when CASEROLL_TEST_POSTGRES names
// the URL file of the run's PostgreSQL server, a schema of its own on that server, dropped
// afterwards.
class TestStore {
public:
    explicit TestStore(const std::filesystem::path& dir);
    // Why this run's store cannot be had (the PostgreSQL run on a machine without the server),
    // or nothing.
    static std::optional<std::string> Unavailable();
    ~TestStore();
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    const std::string& Url() const { return url_; }
    bool Postgres() const { return !schema_.empty(); }
    // The schema, which is also the application name of the store's connections.
    const std::string& Schema() const { return schema_; }
    // Runs SQL on the store's own database, beside the hub (PostgreSQL only).
    void Execute(const std::string& sql) const;

private:
    std::string server_;
    std::string schema_;
    std::string url_;
};

}  // namespace cr::hub::test
