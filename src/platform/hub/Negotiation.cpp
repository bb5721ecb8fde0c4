/*
 * Builds the two addresses used around the negotiate step and reads the reply in between. The
 * caller looks at a Reply's error first, then at redirect_url, and only then at connection_token,
 * which may be set beside an error. That token goes into ConnectUrl to give the WebSocket address.
 */
#include "platform/hub/Negotiation.h"

#include <nlohmann/json.hpp>

namespace cr::negotiation {
namespace {

using Json = nlohmann::json;

std::string TextField(const Json& json, const char* name) {
    auto found = json.find(name);
    return found != json.end() && found->is_string() ? found->get<std::string>() : "";
}

// One entry has to offer both: WebSockets with only Binary is passed over.
bool OffersTextWebSockets(const Json& transports) {
    for (const auto& transport : transports) {
        if (!transport.is_object() || TextField(transport, "transport") != "WebSockets") continue;
        auto formats = transport.find("transferFormats");
        if (formats == transport.end() || !formats->is_array()) continue;
        for (const auto& format : *formats) {
            if (format == "Text") return true;
        }
    }
    return false;
}

}  // namespace

Url NegotiateUrl(const Url& hub) {
    Url url = hub;
    // The path must not be empty. A hub at /hub?a=1 gives /hub/negotiate?a=1&negotiateVersion=1; a
    // version already in the query is kept.
    url.path += url.path.back() == '/' ? "negotiate" : "/negotiate";
    if (url.query.find("negotiateVersion=") == std::string::npos)
        url.query += (url.query.empty() ? "" : "&") + std::string("negotiateVersion=1");
    return url;
}

Url ConnectUrl(const Url& hub, std::string_view connection_token) {
    Url url = hub;
    if (url.scheme == "http") url.scheme = "ws";
    if (url.scheme == "https") url.scheme = "wss";
    url.query += (url.query.empty() ? "id=" : "&id=") + FormEncode(connection_token);
    return url;
}

Reply Parse(std::string_view body) {
    Reply reply;
    // With false as the last argument, bad JSON gives a discarded value instead of an exception.
    Json json = Json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        reply.error = "Invalid negotiate response: not a JSON object";
        return reply;
    }
    if (auto error = json.find("error"); error != json.end() && !error->is_null()) {
        reply.error = error->is_string() ? error->get<std::string>() : error->dump();
        return reply;
    }
    reply.redirect_url = TextField(json, "url");
    if (!reply.redirect_url.empty()) {
        if (auto token = json.find("accessToken"); token != json.end() && token->is_string())
            reply.access_token = token->get<std::string>();
        return reply;
    }

    auto version = json.find("negotiateVersion");
    // From version 1 on the socket's id is read from connectionToken; with version 0 or none it is
    // the connectionId.
    bool has_token =
        version != json.end() && version->is_number_integer() && version->get<int>() >= 1;
    reply.connection_token = TextField(json, has_token ? "connectionToken" : "connectionId");
    if (reply.connection_token.empty()) {
        reply.error = "Invalid negotiate response: no connection id";
        return reply;
    }
    // A missing list is accepted, an empty one is refused.
    if (auto transports = json.find("availableTransports");
        transports != json.end() &&
        (!transports->is_array() || !OffersTextWebSockets(*transports))) {
        reply.error = "The server does not offer WebSockets with text frames.";
    }
    return reply;
}

}  // namespace cr::negotiation
