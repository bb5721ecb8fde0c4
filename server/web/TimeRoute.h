#pragma once

#include <cstdint>
#include <functional>

namespace cr::hub {

class HttpRoutes;

// GET /time: the hub's clock for the daily reward, {"unixtime": seconds since 1970 UTC}.
void AddTimeRoute(HttpRoutes& routes, std::function<std::int64_t()> clock);

}  // namespace cr::hub
