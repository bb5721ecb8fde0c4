/*
 * Hands out one-use tokens for WebSocket connections and takes them back when the socket opens.
 * Negotiate turns an HTTP request into a Make call and its result into JSON or an error status;
 * Claim later trades the token for the connection id. Without a cluster key, live offers sit in a
 * table under mutex_, with a queue of tokens by age and a count per address that must stay in step
 * with it. With a key, nothing is stored when an offer is made: the token itself is checked, and
 * only opened ones are remembered.
 */
#include "net/Negotiations.h"

#include <sodium.h>

#include <charconv>
#include <chrono>

#include "auth/Secrets.h"
#include "online/models/Json.h"

namespace cr::hub {
namespace {

std::int64_t WallNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Negotiations::Negotiations(Limits limits)
    : limits_(limits), rate_(limits.perSecond, limits.burst) {}

// Steady time, so a change of the system clock neither ends the offers in the table early nor
// keeps them longer.
std::int64_t Negotiations::Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The caller holds mutex_. The count goes first because the address is read from the entry that
// the last line erases. A count that reaches zero is erased, so perAddress_ does not keep
// addresses without offers.
void Negotiations::Remove(std::unordered_map<std::string, Pending>::iterator it) {
    auto count = perAddress_.find(it->second.address);
    if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
    pending_.erase(it);
}

// The caller holds mutex_. Tokens already claimed have no entry in pending_ and are just popped;
// the walk stops at the first offer still live, so the rest of the queue is not looked at.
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

void Negotiations::SetClusterSecret(const std::string& secret) {
    // A key that is not empty switches Make and Claim to signed tokens. No lock guards it, so it
    // has to be set before requests are served.
    key_.assign(crypto_auth_KEYBYTES, '\0');
    static constexpr char kPurpose[] = "caseroll-hub connection token";
    crypto_generichash(reinterpret_cast<unsigned char*>(key_.data()), key_.size(),
                       reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       reinterpret_cast<const unsigned char*>(kPurpose), sizeof kPurpose - 1);
}

// ID.EXPIRES.MAC, the expiry in Unix milliseconds: the nodes share the wall clock, not the
// steady one.
std::string Negotiations::Signed(const std::string& connectionId) const {
    const std::string body = connectionId + "." + std::to_string(WallNow() + limits_.lifetimeMs);
    unsigned char mac[crypto_auth_BYTES];
    crypto_auth(mac, reinterpret_cast<const unsigned char*>(body.data()), body.size(),
                reinterpret_cast<const unsigned char*>(key_.data()));
    // sodium_bin2hex also writes a closing NUL: room for 65 characters, of which the last is
    // dropped again.
    std::string hex(crypto_auth_BYTES * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), mac, sizeof mac);
    hex.pop_back();
    return body + "." + hex;
}

std::optional<std::string> Negotiations::ClaimSigned(const std::string& token) {
    // Read from the right: in "abc.61000." followed by 64 hex digits, macAt is 9 and expiresAt is
    // 3, which leaves "abc" as the id.
    const auto macAt = token.rfind('.');
    const auto expiresAt = macAt == std::string::npos ? macAt : token.rfind('.', macAt - 1);
    if (expiresAt == std::string::npos || token.size() - macAt - 1 != crypto_auth_BYTES * 2) {
        return std::nullopt;
    }
    // The MAC is checked before the expiry is read, so a token signed with another key never
    // reaches claimed_ or takes a place there.
    unsigned char mac[crypto_auth_BYTES];
    if (sodium_hex2bin(mac, sizeof mac, token.data() + macAt + 1, token.size() - macAt - 1, nullptr,
                       nullptr, nullptr) != 0 ||
        crypto_auth_verify(mac, reinterpret_cast<const unsigned char*>(token.data()), macAt,
                           reinterpret_cast<const unsigned char*>(key_.data())) != 0) {
        return std::nullopt;
    }
    std::int64_t expires = 0;
    const std::int64_t now = WallNow();
    auto [end, error] =
        std::from_chars(token.data() + expiresAt + 1, token.data() + macAt, expires);
    if (error != std::errc() || end != token.data() + macAt || expires < now) return std::nullopt;
    // Each node opens a token once.
    std::lock_guard lock(mutex_);
    // Entries past their expiry are swept only when the map is full. If all are still live the
    // claim fails, which keeps the map within maxPending.
    if (claimed_.size() >= limits_.maxPending) {
        std::erase_if(claimed_, [now](const auto& item) { return item.second < now; });
        if (claimed_.size() >= limits_.maxPending) return std::nullopt;
    }
    if (!claimed_.emplace(token, expires).second) return std::nullopt;
    return token.substr(0, expiresAt);
}

std::optional<Negotiations::Offer> Negotiations::Make(int negotiateVersion,
                                                      const std::string& address,
                                                      Refusal& refusal) {
    // The refusal that holds for the next two exits; only a full table changes it.
    refusal = Refusal::AddressBusy;
    if (!rate_.Allow(address)) return std::nullopt;
    Offer offer;
    offer.connectionId = Secrets::NewId();
    // Signed offers skip the table, so of the limits only the rate applies to them here.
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
    DropExpired(now);
    // Taken after DropExpired, which may erase this very entry. The lookup creates a zero count
    // for a new address, and the full-table exit below removes it again.
    auto& mine = perAddress_[address];
    if (mine >= limits_.maxPerAddress) return std::nullopt;
    if (pending_.size() >= limits_.maxPending) {
        if (mine == 0) perAddress_.erase(address);
        refusal = Refusal::Busy;
        return std::nullopt;
    }
    ++mine;
    pending_[offer.connectionToken] =
        Pending{offer.connectionId, address, now + limits_.lifetimeMs};
    byExpiry_.push_back(offer.connectionToken);
    return offer;
}

std::optional<std::string> Negotiations::Claim(const std::string& token) {
    if (!key_.empty()) return ClaimSigned(token);
    std::lock_guard lock(mutex_);
    auto it = pending_.find(token);
    if (it == pending_.end()) return std::nullopt;
    // Copied because Remove destroys the entry. An offer that turns out to be expired is used up
    // all the same.
    Pending pending = it->second;
    Remove(it);
    if (pending.expires < Now()) return std::nullopt;
    return pending.connectionId;
}

HttpReply Negotiations::Negotiate(const HttpRequest& request) {
    int version = 0;
    auto it = request.query.find("negotiateVersion");
    // Any value but "0" counts as version 1, and the reply names the version used: a request for 7
    // is answered with 1.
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
