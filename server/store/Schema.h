#pragma once

#include <functional>
#include <string>
#include <vector>

#include "store/SqlConnection.h"

namespace cr::hub {

// What differs between the kinds of store: the steps that build the schema, one per version
// (step i takes version i to i + 1, never edited once released), and the column that orders
// sessions made in the same second.
struct SqlDialect {
    std::vector<std::function<void(SqlConnection&)>> migrations;
    std::string sessionOrder;
};

const SqlDialect& SqliteDialect();
const SqlDialect& PostgresDialect();

// Brings the store's schema to the newest version, in one transaction; throws StoreError for a
// store written by a newer hub, which this one must not touch.
void Migrate(SqlConnection& connection, const SqlDialect& dialect);

}  // namespace cr::hub
