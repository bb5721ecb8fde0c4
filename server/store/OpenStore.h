#pragma once

#include <memory>
#include <string>

#include "store/Store.h"

namespace cr::hub {

// Opens the store a URL names: "sqlite:PATH". Throws StoreError for anything else.
std::unique_ptr<Store> OpenStore(const std::string& url);

}  // namespace cr::hub
