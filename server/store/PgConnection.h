#pragma once

#include <string>

#include "store/SqlConnection.h"

struct pg_conn;

namespace cr::hub {

// A connection to a PostgreSQL server through libpq. Values go as text parameters; the server
// infers their types from the statement.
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

    std::string url_;
    pg_conn* connection_ = nullptr;
};

}  // namespace cr::hub
