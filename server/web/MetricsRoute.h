#pragma once

#include "net/AddressList.h"

namespace cr::hub {

class HttpRoutes;
class OnlineRegistry;
class RedisBackplane;
class Store;

// What GET /metrics reports beside the process's counters (Metrics): the connections and
// players of this node, and whether its store and backplane (none: alone) answer.
struct MetricsSources {
    const OnlineRegistry& online;
    Store& store;
    const RedisBackplane* backplane;
};

// GET /metrics in the Prometheus text format, for the clients in `readers` only (by default
// this machine); anyone else, a player through the load balancer included, gets 403.
void AddMetricsRoute(HttpRoutes& routes, MetricsSources sources, AddressList readers);

}  // namespace cr::hub
