/*
 * Answers fill requests with a house ad and counts what becomes of it. Fill runs its checks, takes
 * one from the hourly stock, has the maker build a spot and records the new id in live_; Event
 * later finds that id and moves the counts of the consent state the fill was made under. Fill,
 * Event and Stats each take the mutex, which is not recursive, so the private helpers rely on the
 * caller's lock and must not take it themselves.
 */
#include "ads/AdService.h"

#include <sodium.h>

#include <cctype>

#include <nlohmann/json.hpp>

#include "log/Log.h"

namespace cr::hub {
namespace {

constexpr int kRewardedVideo = 128;
constexpr std::size_t kKeyLength = 48;
constexpr double kVideoReward = 5;
// Live fills remembered at most; past that they are all dropped.
constexpr std::size_t kMaxTracked = 100000;

// Turns 16 random bytes into 32 hexadecimal digits, high half first: the byte 0xa7 becomes "a7".
// libsodium must have been started before, which HubService does.
std::string NewFillId() {
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id += kHex[b >> 4];
        id += kHex[b & 15];
    }
    return id;
}

const char* ConsentName(bool consent) {
    return consent ? "consent" : "no consent";
}

}  // namespace

AdService::AdService(AdSettings settings, HouseAdMaker maker)
    : settings_(std::move(settings)), maker_(std::move(maker)), random_(std::random_device{}()) {}

// Checks the form only, and takes digits of either case. Whether a key is served is decided by an
// exact, case-sensitive lookup in Fill.
bool AdService::WellFormedKey(const std::string& key) {
    if (key.size() != kKeyLength) return false;
    for (char c : key)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string AdService::NoFill(const std::string& reason, bool consent) {
    Log::Info(std::string("ads: no fill (") + reason + ", " + ConsentName(consent) + ")");
    return nlohmann::json{{"fill", false}, {"reason", reason}}.dump();
}

std::string AdService::Fill(const std::string& appKey, int adType, bool consent) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    // Counted before any check, so refused requests are in the figure too.
    ++CountsFor(consent).requests;
    if (!settings_.enabled) return NoFill("ads are off", consent);
    if (!WellFormedKey(appKey) || !settings_.appKeys.count(appKey))
        return NoFill("unknown application key", consent);
    // The type is a set of bits: 131 (128 + 3) asks for a rewarded video among others and passes,
    // 3 alone does not.
    if (!(adType & kRewardedVideo) || maker_.empty()) return NoFill("no rewarded videos", consent);
    Forget(now);
    // Last of the checks, so that a request refused for another reason uses up no stock.
    if (!TakeFromStock(now)) return NoFill("none left", consent);

    const AdSpot spot = maker_.Make(random_);
    const std::string id = NewFillId();
    live_[id] = {consent, now + std::chrono::seconds(settings_.expirySeconds)};
    Counts& counts = CountsFor(consent);
    ++counts.fills;
    Log::Info("ads: fill of " + std::to_string(spot.seconds) + " s (" + ConsentName(consent) +
              "; fills " + std::to_string(counts.fills) + ")");
    return nlohmann::json{{"fill", true},
                          {"id", id},
                          {"pictures", spot.pictures},
                          {"caption", {{"ru", spot.captionRu}, {"en", spot.captionEn}}},
                          {"seconds", spot.seconds},
                          {"expiresIn", settings_.expirySeconds},
                          {"reward", {{"amount", kVideoReward}, {"name", "coins"}}}}
        .dump();
}

// A sliding window, not a counter reset on the hour: with 3600 fills allowed and all given at
// once, the next is given when the oldest is an hour old. Fill reads the clock under the lock, so
// the times stand in order and only the front needs looking at.
bool AdService::TakeFromStock(Clock::time_point now) {
    while (!handedOut_.empty() && now - handedOut_.front() >= std::chrono::hours(1))
        handedOut_.pop_front();
    if (static_cast<int>(handedOut_.size()) >= settings_.fillsPerHour) return false;
    handedOut_.push_back(now);
    return true;
}

// Expired fills go first, so the limit is measured on the live ones alone. After a clear, events
// for the dropped fills are answered as unknown.
void AdService::Forget(Clock::time_point now) {
    std::erase_if(live_, [now](const auto& fill) { return fill.second.expires <= now; });
    if (live_.size() > kMaxTracked) live_.clear();
}

bool AdService::Event(const std::string& fillId, const std::string& event) {
    std::lock_guard lock(mutex_);
    auto fill = live_.find(fillId);
    if (fill == live_.end()) return false;
    LiveFill& live = fill->second;
    Counts& counts = CountsFor(live.consent);
    // The game sends both events at once over separate requests, so a completion may arrive
    // before its impression: a spot watched to the end was shown, and is counted so. Anything
    // else, or an event told twice, counts nothing.
    bool counted = false;
    if ((event == "impression" || event == "completion") && !live.impressed) {
        live.impressed = true;
        ++counts.impressions;
        counted = true;
    }
    if (event == "completion" && !live.completed) {
        live.completed = true;
        ++counts.completions;
        counted = true;
    }
    if (!counted) return false;
    Log::Info("ads: " + event + " (" + ConsentName(live.consent) + "; impressions " +
              std::to_string(counts.impressions) + ", completions " +
              std::to_string(counts.completions) + ")");
    // Erased last, since live refers into this entry. If the completion came first, it counted one
    // impression and one completion, and the late impression finds no fill and returns false.
    if (live.completed) live_.erase(fill);
    return true;
}

std::string AdService::Stats() const {
    std::lock_guard lock(mutex_);
    auto json = [](const Counts& c) {
        return nlohmann::json{{"requests", c.requests},
                              {"fills", c.fills},
                              {"impressions", c.impressions},
                              {"completions", c.completions}};
    };
    return nlohmann::json{{"consent", json(counts_[1])}, {"noConsent", json(counts_[0])}}.dump();
}

}  // namespace cr::hub
