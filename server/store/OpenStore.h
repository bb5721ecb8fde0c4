#pragma once

#include <memory>
#include <string>

#include "store/Store.h"

namespace cr::hub {

// Opens the store a URL names: "sqlite:PATH" or "postgresql://USER@HOST:PORT/DB" (any URL
// libpq takes). Throws StoreError for anything else or when the store cannot be opened.
std::unique_ptr<Store> OpenStore(const std::string& url);

// The URL with any password in it replaced, fit for the log.
std::string StoreUrlForLog(const std::string& url);

}  // namespace cr::hub
