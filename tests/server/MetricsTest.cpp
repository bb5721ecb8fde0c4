// GET /metrics: the Prometheus text format, figures that follow what the node does, and only
// for the operator's own addresses.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "HubFixture.h"

namespace cr::hub::test {
namespace {

class MetricsTest : public HubFixture {
protected:
    void Adjust(HubOptions& options) override { options.trustedProxies = {"127.0.0.1"}; }

    // The value of one sample ("name" or "name{labels}"), -1 when it is not there.
    double Sample(const std::string& text, const std::string& sample) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(sample + " ", 0) == 0) return std::stod(line.substr(sample.size() + 1));
        return -1;
    }
    std::string Scrape() {
        auto reply = RawHttp(hub_->Port(), "GET", "/metrics");
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.headers["content-type"].rfind("text/plain; version=0.0.4", 0), 0u);
        return reply.body;
    }
};

TEST_F(MetricsTest, TheTextIsWellFormedAndFollowsTheNode) {
    const std::string before = Scrape();
    // Every line a comment of the format or a sample, and every sample of a metric with a type.
    const std::regex sample(R"(([a-z_]+)(\{[a-z_]+="[^"]*"\})? -?[0-9.e+]+)");
    const std::regex comment(R"(# (HELP|TYPE) ([a-z_]+) .+)");
    std::set<std::string> typed;
    std::istringstream lines(before);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, comment)) {
            if (m[1] == "TYPE") typed.insert(m[2]);
            continue;
        }
        ASSERT_TRUE(std::regex_match(line, m, sample)) << line;
        std::string family = std::regex_replace(m[1].str(), std::regex("_(bucket|sum|count)$"), "");
        EXPECT_TRUE(typed.count(m[1]) || typed.count(family)) << line;
    }
    EXPECT_EQ(Sample(before, "caseroll_hub_connections"), 0);
    EXPECT_EQ(Sample(before, "caseroll_hub_store_up"), 1);
    EXPECT_EQ(Sample(before, "caseroll_hub_backplane_up"), -1) << "no backplane, no figure";

    auto client = Connect();
    Register(*client, "metrics@example.com", "Metrics");
    client->Send("NoSuchMethod", Json::array());
    client->SendText(R"({"type":1,"target":"UpdateInfo","arguments":[1,2]})"
                     "\x1e");
    ASSERT_TRUE(client->Quiet(std::chrono::milliseconds(200)));
    const std::string after = Scrape();
    EXPECT_EQ(Sample(after, "caseroll_hub_connections"), 1);
    for (const char* counter :
         {"caseroll_hub_records_received_total", "caseroll_hub_records_sent_total",
          "caseroll_hub_invocations_total",
          "caseroll_hub_invocation_errors_total{reason=\"unknown_method\"}",
          "caseroll_hub_invocation_errors_total{reason=\"bad_arguments\"}",
          "caseroll_hub_store_seconds_count", "caseroll_hub_http_replies_total{code=\"2xx\"}"})
        EXPECT_GT(Sample(after, counter), Sample(before, counter)) << counter;
    EXPECT_EQ(Sample(after, "caseroll_hub_store_seconds_bucket{le=\"+Inf\"}"),
              Sample(after, "caseroll_hub_store_seconds_count"));
}

TEST_F(MetricsTest, OnlyTheOperatorsAddressesMayReadThem) {
    EXPECT_EQ(RawHttp(hub_->Port(), "GET", "/metrics").status, 200);
    // A player through the load balancer: the proxy is this machine, the client is not.
    EXPECT_EQ(
        RawHttp(hub_->Port(), "GET", "/metrics", {{"X-Forwarded-For", "198.51.100.3"}}).status,
        403);
    EXPECT_EQ(RawHttp(hub_->Port(), "POST", "/metrics").status, 405);
}

}  // namespace
}  // namespace cr::hub::test
