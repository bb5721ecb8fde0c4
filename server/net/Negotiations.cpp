#include "net/Negotiations.h"

#include <sodium.h>

#include <charconv>
#include <chrono>

#include "auth/Secrets.h"
#include "online/models/Json.h"

namespace cr::hub {
namespace {

constexpr std::size_t kMaxPending = 50000;
constexpr std::int64_t kLifetimeMs = 60000;

std::int64_t WallNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::int64_t Negotiations::Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Negotiations::SetClusterSecret(const std::string& secret) {
    key_.assign(crypto_auth_KEYBYTES, '\0');
    static constexpr char kPurpose[] = "caseroll-hub connection token";
    crypto_generichash(reinterpret_cast<unsigned char*>(key_.data()), key_.size(),
                       reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       reinterpret_cast<const unsigned char*>(kPurpose), sizeof kPurpose - 1);
}

// ID.EXPIRES.MAC, the expiry in Unix milliseconds: the nodes share the wall clock, not the
// steady one.
std::string Negotiations::Signed(const std::string& connectionId) const {
    const std::string body = connectionId + "." + std::to_string(WallNow() + kLifetimeMs);
    unsigned char mac[crypto_auth_BYTES];
    crypto_auth(mac, reinterpret_cast<const unsigned char*>(body.data()), body.size(),
                reinterpret_cast<const unsigned char*>(key_.data()));
    std::string hex(crypto_auth_BYTES * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), mac, sizeof mac);
    hex.pop_back();
    return body + "." + hex;
}

std::optional<std::string> Negotiations::ClaimSigned(const std::string& token) {
    const auto macAt = token.rfind('.');
    const auto expiresAt = macAt == std::string::npos ? macAt : token.rfind('.', macAt - 1);
    if (expiresAt == std::string::npos || token.size() - macAt - 1 != crypto_auth_BYTES * 2) {
        return std::nullopt;
    }
    unsigned char mac[crypto_auth_BYTES];
    if (sodium_hex2bin(mac, sizeof mac, token.data() + macAt + 1, token.size() - macAt - 1,
                       nullptr, nullptr, nullptr) != 0 ||
        crypto_auth_verify(mac, reinterpret_cast<const unsigned char*>(token.data()), macAt,
                           reinterpret_cast<const unsigned char*>(key_.data())) != 0) {
        return std::nullopt;
    }
    std::int64_t expires = 0;
    const char* first = token.data() + expiresAt + 1;
    auto [end, error] = std::from_chars(first, token.data() + macAt, expires);
    if (error != std::errc() || end != token.data() + macAt || expires < WallNow()) {
        return std::nullopt;
    }
    // Used once on this node; a token cannot be used twice in a row through the same node.
    std::lock_guard lock(mutex_);
    const std::int64_t now = WallNow();
    if (pending_.size() >= kMaxPending) {
        std::erase_if(pending_, [now](const auto& item) { return item.second.expires < now; });
        if (pending_.size() >= kMaxPending) return std::nullopt;
    }
    if (!pending_.emplace(token, Pending{"", expires}).second) return std::nullopt;
    return token.substr(0, expiresAt);
}

std::optional<Negotiations::Offer> Negotiations::Make(int negotiateVersion) {
    Offer offer;
    offer.connectionId = Secrets::NewId();
    if (!key_.empty()) {
        // Version 0 clients put the connection id itself into the WebSocket address.
        offer.connectionToken = Signed(offer.connectionId);
        if (negotiateVersion < 1) offer.connectionId = offer.connectionToken;
        return offer;
    }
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
    if (!key_.empty()) return ClaimSigned(token);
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
