/*
 * Puts the ad service behind three HTTP routes. The two POST handlers take form fields out of the
 * request body and pass them on, the GET one asks for the counts, and the answer becomes the
 * reply. The handlers hold the service by reference, so it must outlive the routes.
 */
#include "ads/AdRoutes.h"

#include <charconv>

#include "ads/AdService.h"
#include "net/HttpRoutes.h"

namespace cr::hub {
namespace {

std::string Field(const std::map<std::string, std::string>& fields, const char* name) {
    auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
}

}  // namespace

void AddAdRoutes(HttpRoutes& routes, AdService& service) {
    routes.Add("POST", "/ads/fill", [&service](const HttpRequest& request) -> HttpReply {
        const auto fields = HttpRoutes::ParseQuery(request.body);
        const std::string type = Field(fields, "ad_type");
        int adType = 0;
        // A missing ad_type arrives here as an empty range, which from_chars reports as an error
        // just as it does text without a leading number.
        if (std::from_chars(type.data(), type.data() + type.size(), adType).ec != std::errc())
            return {400, "text/plain", "expected the form fields app_key, ad_type and consent"};
        const bool consent = Field(fields, "consent") == "1";
        // A refused fill is a 200 as well: its body carries the reason.
        return {200, "application/json", service.Fill(Field(fields, "app_key"), adType, consent)};
    });
    routes.Add("POST", "/ads/event", [&service](const HttpRequest& request) -> HttpReply {
        const auto fields = HttpRoutes::ParseQuery(request.body);
        if (!service.Event(Field(fields, "fill"), Field(fields, "event")))
            return {404, "text/plain", "no such fill or event"};
        return {200, "application/json", "{}"};
    });
    routes.Add("GET", "/ads/stats", [&service](const HttpRequest&) -> HttpReply {
        return {200, "application/json", service.Stats()};
    });
}

}  // namespace cr::hub
