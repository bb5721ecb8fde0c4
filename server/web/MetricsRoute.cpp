/*
 * Builds the metrics page afresh for each permitted request. The route checks the caller's
 * address, then Report reads the process counters and asks the registry, the store and the
 * backplane for their present state, appending everything to one Exposition. In that builder a
 * Metric call comes first and its Samples follow, as a sample line takes the name last set.
 */
#include "web/MetricsRoute.h"

#include "cluster/RedisBackplane.h"
#include "hub/OnlineRegistry.h"
#include "log/Metrics.h"
#include "net/HttpRoutes.h"
#include "store/Store.h"

namespace cr::hub {
namespace {

// One metric: its help and type lines, then its samples ("{labels} value" or " value").
class Exposition {
public:
    // Starts a new metric; name_ is kept because each Sample that follows repeats it at the head
    // of its line.
    Exposition& Metric(const char* name, const char* type, const char* help) {
        name_ = name;
        text_ +=
            std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
        return *this;
    }
    // With name_ "x", labels {code="2xx"} and value 7 the line is x{code="2xx"} 7; without labels
    // it is x 7.
    Exposition& Sample(std::uint64_t value, const std::string& labels = "") {
        text_ += name_ + labels + " " + std::to_string(value) + "\n";
        return *this;
    }
    Exposition& Add(const std::string& text) {
        text_ += text;
        return *this;
    }
    // Callable on an expiring object only, since it moves the text out; Report ends with
    // std::move(e) for that.
    std::string Text() && { return std::move(text_); }

private:
    std::string name_;
    std::string text_;
};

std::string Report(const MetricsSources& sources) {
    const Metrics& m = Metrics::Node();
    Exposition e;
    e.Metric("caseroll_hub_start_time_seconds", "gauge", "When this node started, in Unix time.")
        .Sample(static_cast<std::uint64_t>(m.startTime));
    e.Metric("caseroll_hub_connections", "gauge", "Open hub connections on this node.")
        .Sample(static_cast<std::uint64_t>(sources.online.Connections()));
    e.Metric("caseroll_hub_players", "gauge",
             "Players logged in: on this node, and on every node as the backplane counts them.")
        .Sample(sources.online.LocalUsers().size(), "{scope=\"node\"}")
        .Sample(static_cast<std::uint64_t>(sources.online.OnlineUsers()), "{scope=\"cluster\"}");
    e.Metric("caseroll_hub_records_received_total", "counter", "Hub protocol records received.")
        .Sample(m.recordsReceived);
    e.Metric("caseroll_hub_records_sent_total", "counter", "Hub protocol records queued to send.")
        .Sample(m.recordsSent);
    e.Metric("caseroll_hub_invocations_total", "counter", "Hub method invocations run.")
        .Sample(m.invocations);
    e.Metric("caseroll_hub_invocation_errors_total", "counter",
             "Invocations refused or failed, by reason.")
        .Sample(m.unknownMethods, "{reason=\"unknown_method\"}")
        .Sample(m.badArguments, "{reason=\"bad_arguments\"}")
        .Sample(m.failedInvocations, "{reason=\"store\"}");
    e.Metric("caseroll_hub_connections_closed_total", "counter",
             "Connections the hub ended, by reason.")
        .Sample(m.closedWithError, "{reason=\"error\"}")
        .Sample(m.dropped, "{reason=\"dropped\"}");
    e.Metric("caseroll_hub_http_replies_total", "counter", "HTTP replies, by status class.");
    // The classes start at 2xx: index 0 is labelled 2xx, index 1 is 3xx.
    for (std::size_t i = 0; i < m.httpReplies.size(); ++i)
        e.Sample(m.httpReplies[i], "{code=\"" + std::to_string(i + 2) + "xx\"}");
    e.Add(m.StoreText());
    e.Metric("caseroll_hub_store_up", "gauge", "1 while the store answers.")
        .Sample(sources.store.Reachable() ? 1 : 0);
    // A node without a backplane leaves the metric out, so 0 means a backplane that is down, not
    // one that is absent.
    if (sources.backplane) {
        e.Metric("caseroll_hub_backplane_up", "gauge", "1 while the Redis backplane answers.")
            .Sample(sources.backplane->Up() ? 1 : 0);
    }
    return std::move(e).Text();
}

}  // namespace

// The handler copies sources, but that holds references and a pointer: the registry, store and
// backplane must outlive the routes.
void AddMetricsRoute(HttpRoutes& routes, MetricsSources sources, AddressList readers) {
    routes.Add("GET", "/metrics",
               [sources, readers = std::move(readers)](const HttpRequest& request) -> HttpReply {
                   // Checked before Report, so a refused caller causes no query to the store.
                   if (!readers.Contains(request.remoteAddress))
                       return {403, "text/plain", "Forbidden\n"};
                   return {200, "text/plain; version=0.0.4; charset=utf-8", Report(sources)};
               });
}

}  // namespace cr::hub
