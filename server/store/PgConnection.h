#pragma once

#include <string>
#include <unordered_map>

#include "store/SqlConnection.h"

struct pg_conn;

namespace cr::hub {

// A connection to a PostgreSQL server through libpq. Values go as text parameters; the server
// infers their types from the statement. Each statement text is prepared once per connection
// (the store only has a few), so the server parses and plans it once, not on every call.
class PgConnection : public SqlConnection {
public:
    // Connects to a postgresql:// URL; throws StoreError when the server does not answer.
    explicit PgConnection(std::string url);
    ~PgConnection() override;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    std::vector<SqlRow> Query(const std::string& sql, const SqlParams& params) override;
    int Execute(const std::string& sql, const SqlParams& params) override;
    void ExecuteScript(const std::string& sql) override;
    void Begin() override;
    void LockSchema() override;
    int SchemaVersion() override;
    void SetSchemaVersion(int version) override;
    bool Lost() const override;
    void Reconnect() override;

private:
    struct Result;
    Result Run(const std::string& sql, const SqlParams& params);
    // The name of the prepared statement for the text; prepares it on first use.
    const std::string& Prepared(const std::string& sql);

    std::string url_;
    pg_conn* connection_ = nullptr;
    // Prepared statements live on the server's session, so a reconnect starts this afresh.
    std::unordered_map<std::string, std::string> prepared_;
};

}  // namespace cr::hub
