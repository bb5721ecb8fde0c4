/*
 * Answers with the clock read afresh for each request, the number written bare, as in
 * {"unixtime":1700000000}.
 */
#include "web/TimeRoute.h"

#include "net/HttpRoutes.h"

namespace cr::hub {

void AddTimeRoute(HttpRoutes& routes, std::function<std::int64_t()> clock) {
    routes.Add("GET", "/time", [clock = std::move(clock)](const HttpRequest&) {
        return HttpReply{200, "application/json", "{\"unixtime\":" + std::to_string(clock()) + "}"};
    });
}

}  // namespace cr::hub
