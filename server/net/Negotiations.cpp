#include "net/Negotiations.h"

#include <chrono>

#include "auth/Secrets.h"
#include "online/models/Json.h"

namespace cr::hub {

Negotiations::Negotiations(Limits limits)
    : limits_(limits), rate_(limits.perSecond, limits.burst) {}

std::int64_t Negotiations::Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Negotiations::Remove(std::unordered_map<std::string, Pending>::iterator it) {
    auto count = perAddress_.find(it->second.address);
    if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
    pending_.erase(it);
}

void Negotiations::DropExpired(std::int64_t now) {
    while (!byExpiry_.empty()) {
        auto it = pending_.find(byExpiry_.front());
        if (it != pending_.end()) {
            if (it->second.expires >= now) return;
            Remove(it);
        }
        byExpiry_.pop_front();
    }
}

std::optional<Negotiations::Offer> Negotiations::Make(int negotiateVersion,
                                                      const std::string& address,
                                                      Refusal& refusal) {
    refusal = Refusal::AddressBusy;
    if (!rate_.Allow(address)) return std::nullopt;
    Offer offer;
    offer.connectionId = Secrets::NewId();
    // Version 0 clients put the connection id itself into the WebSocket address.
    offer.connectionToken = negotiateVersion >= 1 ? Secrets::NewId() : offer.connectionId;
    std::int64_t now = Now();
    std::lock_guard lock(mutex_);
    DropExpired(now);
    auto& mine = perAddress_[address];
    if (mine >= limits_.maxPerAddress) return std::nullopt;
    if (pending_.size() >= limits_.maxPending) {
        if (mine == 0) perAddress_.erase(address);
        refusal = Refusal::Busy;
        return std::nullopt;
    }
    ++mine;
    pending_[offer.connectionToken] = Pending{offer.connectionId, address, now + limits_.lifetimeMs};
    byExpiry_.push_back(offer.connectionToken);
    return offer;
}

std::optional<std::string> Negotiations::Claim(const std::string& token) {
    std::lock_guard lock(mutex_);
    auto it = pending_.find(token);
    if (it == pending_.end()) return std::nullopt;
    Pending pending = it->second;
    Remove(it);
    if (pending.expires < Now()) return std::nullopt;
    return pending.connectionId;
}

HttpReply Negotiations::Negotiate(const HttpRequest& request) {
    int version = 0;
    auto it = request.query.find("negotiateVersion");
    if (it != request.query.end() && it->second != "0") version = 1;
    Refusal refusal{};
    auto offer = Make(version, request.remoteAddress, refusal);
    if (!offer) {
        if (refusal == Refusal::AddressBusy)
            return {429, "application/json", R"({"error":"Too many negotiations from here."})"};
        return {503, "application/json", R"({"error":"The hub is busy."})"};
    }
    Json reply = Json::object();
    reply["connectionId"] = offer->connectionId;
    if (version >= 1) reply["connectionToken"] = offer->connectionToken;
    reply["negotiateVersion"] = version;
    reply["availableTransports"] = Json::array(
        {Json{{"transport", "WebSockets"}, {"transferFormats", Json::array({"Text"})}}});
    return {200, "application/json", CompactText(reply)};
}

}  // namespace cr::hub
