#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace cr::hub {

struct HttpRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> query;
    std::string body;
    std::string remoteAddress;
};

struct HttpReply {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers{};  // beyond type and length
};

// The plain HTTP services of the hub, by method and path: negotiation today; the time,
// promo code and skin picture services are further entries.
class HttpRoutes {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;

    void Add(const std::string& method, const std::string& path, Handler handler);
    HttpReply Handle(const HttpRequest& request) const;

    // The request as the routes see it: the target split into its path and decoded query.
    static HttpRequest Request(std::string method, const std::string& target, std::string body,
                               std::string remoteAddress);
    // Splits "a=1&b=2" into its decoded pairs.
    static std::map<std::string, std::string> ParseQuery(const std::string& query);

private:
    std::map<std::string, std::map<std::string, Handler>> routes_;  // path, then method
};

}  // namespace cr::hub
