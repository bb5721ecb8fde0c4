#include "net/Negotiations.h"

#include <chrono>

#include "auth/Secrets.h"
#include "online/models/Json.h"

namespace cr::hub {
namespace {

constexpr std::size_t kMaxPending = 50000;
constexpr std::int64_t kLifetimeMs = 60000;

}  // namespace

std::int64_t Negotiations::Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::optional<Negotiations::Offer> Negotiations::Make(int negotiateVersion) {
    Offer offer;
    offer.connectionId = Secrets::NewId();
    // Version 0 clients put the connection id itself into the WebSocket address.
    offer.connectionToken = negotiateVersion >= 1 ? Secrets::NewId() : offer.connectionId;
    std::int64_t now = Now();
    std::lock_guard lock(mutex_);
    if (pending_.size() >= kMaxPending) {
        std::erase_if(pending_, [now](const auto& item) { return item.second.expires < now; });
        if (pending_.size() >= kMaxPending) return std::nullopt;
    }
    pending_[offer.connectionToken] = Pending{offer.connectionId, now + kLifetimeMs};
    return offer;
}

std::optional<std::string> Negotiations::Claim(const std::string& token) {
    std::lock_guard lock(mutex_);
    auto it = pending_.find(token);
    if (it == pending_.end()) return std::nullopt;
    Pending pending = std::move(it->second);
    pending_.erase(it);
    if (pending.expires < Now()) return std::nullopt;
    return pending.connectionId;
}

HttpReply Negotiations::Negotiate(const HttpRequest& request) {
    int version = 0;
    auto it = request.query.find("negotiateVersion");
    if (it != request.query.end() && it->second != "0") version = 1;
    auto offer = Make(version);
    if (!offer) return {503, "application/json", R"({"error":"The hub is busy."})"};
    Json reply = Json::object();
    reply["connectionId"] = offer->connectionId;
    if (version >= 1) reply["connectionToken"] = offer->connectionToken;
    reply["negotiateVersion"] = version;
    reply["availableTransports"] = Json::array(
        {Json{{"transport", "WebSockets"}, {"transferFormats", Json::array({"Text"})}}});
    return {200, "application/json", CompactText(reply)};
}

}  // namespace cr::hub
