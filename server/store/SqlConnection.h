#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cr::hub {

using SqlValue = std::variant<std::int64_t, std::string>;
using SqlParams = std::vector<SqlValue>;

// One row of a result, read by column name so that a query's column order never matters.
class SqlRow {
public:
    SqlRow(std::shared_ptr<const std::vector<std::string>> names, std::vector<SqlValue> values);

    // Throws StoreError when the column is missing or does not hold a number.
    std::int64_t Int(std::string_view column) const;
    std::string Text(std::string_view column) const;

private:
    const SqlValue& At(std::string_view column) const;

    std::shared_ptr<const std::vector<std::string>> names_;
    std::vector<SqlValue> values_;
};

// One connection to a database. Statements are written once for every kind: parameters as
// $1, $2, ... and only SQL both kinds speak; values only ever enter through the parameters.
// Not safe from several threads: the store hands each connection to one caller at a time.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    virtual std::vector<SqlRow> Query(const std::string& sql, const SqlParams& params = {}) = 0;
    // Returns the number of rows changed.
    virtual int Execute(const std::string& sql, const SqlParams& params = {}) = 0;
    // Several statements without parameters (the schema).
    virtual void ExecuteScript(const std::string& sql) = 0;

    // A transaction that takes the write lock at once where the kind needs it.
    virtual void Begin() = 0;
    // With a transaction open: waits until no other client is changing the schema.
    virtual void LockSchema() = 0;
    virtual int SchemaVersion() = 0;
    virtual void SetSchemaVersion(int version) = 0;

    // True once the link to the server is lost; Reconnect then tries to get it back and
    // throws StoreError when it cannot.
    virtual bool Lost() const = 0;
    virtual void Reconnect() = 0;
};

}  // namespace cr::hub
