/*
 * Keeps at most one rewarded spot ready and hands it to the registered screen. A cache posts a
 * form to the service, the reply is parsed into `loaded_` and stamped with the clock, and show
 * moves the spot out and reports its impression. The screen's callbacks then report the completion
 * and free the network for the next show. Requests need initialize first, and each outcome reaches
 * the game through the listener, if one is set.
 */
#include "platform/ads/house/HouseAdNetwork.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/http/Http.h"

namespace cr {
namespace {

// A spot outside these bounds is not one the service makes: the reply is refused.
constexpr double kShortestSpot = 1, kLongestSpot = 60;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Trailing slashes go because the fixed paths begin with one: a URL ending in "/" would otherwise
// give "//ads/fill". Without a clock from the caller, the steady one is used, so changes to the
// system time do not touch expiry.
HouseAdNetwork::HouseAdNetwork(MainThreadQueue& queue, Log& log, std::string serviceUrl,
                               Clock clock)
    : log_(log),
      http_(std::make_unique<Http>(queue)),
      serviceUrl_(std::move(serviceUrl)),
      clock_(clock ? std::move(clock) : Clock(SteadySeconds)) {
    while (!serviceUrl_.empty() && serviceUrl_.back() == '/') serviceUrl_.pop_back();
}

// `alive_` is the only owning pointer, and as the last member it is destroyed first, before
// `http_`. From then on the weak copies held by callbacks read as expired, and those callbacks
// return without touching this object.
HouseAdNetwork::~HouseAdNetwork() {
    *alive_ = false;
}

void HouseAdNetwork::setAutoCache(int types, bool autoCache) {
    if (types & kRewardedVideo) autoCache_ = autoCache;
}

void HouseAdNetwork::initialize(const std::string& appKey, int types, bool consent) {
    appKey_ = appKey;
    consent_ = consent;
    initialized_ = true;
    // Comes last because cache refuses to run before `initialized_` is set and sends the key and
    // consent stored above.
    if (autoCache_ && (types & kRewardedVideo)) cache(kRewardedVideo);
}

void HouseAdNetwork::setRewardedVideoCallbacks(RewardedVideoListener* listener) {
    listener_ = listener;
}

void HouseAdNetwork::cache(int types) {
    // While a request is in flight a second call returns without telling the listener; the pending
    // reply answers for both. A spot on screen does not block a cache, so the next one can load
    // meanwhile.
    if (!(types & kRewardedVideo) || loading_) return;
    if (!initialized_) {
        log_.Warning("ads: cache before initialize");
        if (listener_) listener_->onRewardedVideoFailedToLoad();
        return;
    }
    // A spot still within its time is kept and no request goes out. An expired one is dropped
    // here, with its own listener call, and then replaced.
    if (loaded_ && !DropIfExpired()) return;
    loading_ = true;
    FormFields fields{{"app_key", appKey_},
                      {"ad_type", std::to_string(kRewardedVideo)},
                      {"consent", consent_ ? "1" : "0"}};
    std::weak_ptr<bool> alive = alive_;
    http_->PostForm(serviceUrl_ + kFillPath, fields, [this, alive](const HttpRequest& reply) {
        if (alive.expired()) return;
        // Cleared before the listener hears of the result, so that it can call cache again from
        // its callback.
        loading_ = false;
        if (!reply.ok()) {
            log_.Info("ads: no fill (" + reply.error() + ")");
            if (listener_) listener_->onRewardedVideoFailedToLoad();
            return;
        }
        Filled(reply.text());
    });
}

void HouseAdNetwork::Filled(const std::string& reply) {
    std::string why;
    loaded_ = ParseFill(reply, why);
    if (!loaded_) {
        log_.Info("ads: no fill (" + why + ")");
        if (listener_) listener_->onRewardedVideoFailedToLoad();
        return;
    }
    loadedAt_ = clock_();
    if (listener_) listener_->onRewardedVideoLoaded(false);
}

// True when the loaded spot was past its time and is gone now.
bool HouseAdNetwork::DropIfExpired() {
    // With a spot loaded at 100 and an `expiresIn` of 30, it is still there at 129 and gone at
    // 130.
    if (!loaded_ || clock_() - loadedAt_ < loaded_->expiresIn) return false;
    loaded_.reset();
    if (listener_) listener_->onRewardedVideoExpired();
    return true;
}

bool HouseAdNetwork::isLoaded(int types) {
    if (!(types & kRewardedVideo) || showing_) return false;
    DropIfExpired();
    return loaded_.has_value();
}

void HouseAdNetwork::show(int types) {
    // A missing screen fails the show but leaves the loaded spot in place for a later try.
    if (!isLoaded(types) || !screen_) {
        if (listener_) listener_->onRewardedVideoShowFailed();
        return;
    }
    AdCreative creative = std::move(*loaded_);
    // Moving the value out leaves the optional engaged, so it has to be emptied or isLoaded would
    // still see a spot.
    loaded_.reset();
    showing_ = true;
    ReportEvent(creative.id, "impression");
    if (listener_) listener_->onRewardedVideoShown();
    std::weak_ptr<bool> alive = alive_;
    AdScreen::Playback playback;
    playback.finished = [this, alive, id = creative.id, amount = creative.rewardAmount,
                         name = creative.rewardName] {
        if (alive.expired()) return;
        ReportEvent(id, "completion");
        if (listener_) listener_->onRewardedVideoFinished(amount, name);
    };
    playback.closed = [this, alive](bool watchedToEnd) {
        if (alive.expired()) return;
        // Reset before the listener is told, so that it can show another spot straight from
        // onRewardedVideoClosed.
        showing_ = false;
        if (listener_) listener_->onRewardedVideoClosed(watchedToEnd);
    };
    screen_->Play(creative, std::move(playback));
}

void HouseAdNetwork::ReportEvent(const std::string& fillId, const char* event) {
    // Sent without a callback: a lost report changes nothing in the game.
    http_->PostForm(serviceUrl_ + kEventPath, {{"fill", fillId}, {"event", event}});
}

std::optional<AdCreative> HouseAdNetwork::ParseFill(const std::string& reply, std::string& why) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so takes the first refusal below.
    auto json = nlohmann::json::parse(reply, nullptr, false);
    if (!json.is_object()) {
        why = "the reply is not JSON";
        return std::nullopt;
    }
    if (!json.value("fill", false)) {
        why = json.value("reason", std::string("no fill"));
        return std::nullopt;
    }
    AdCreative spot;
    try {
        spot.id = json.at("id").get<std::string>();
        spot.pictures = json.at("pictures").get<std::vector<std::string>>();
        spot.captionRu = json.at("caption").at("ru").get<std::string>();
        spot.captionEn = json.at("caption").at("en").get<std::string>();
        spot.seconds = json.at("seconds").get<double>();
        spot.expiresIn = json.at("expiresIn").get<double>();
        spot.rewardAmount = json.at("reward").at("amount").get<double>();
        spot.rewardName = json.at("reward").at("name").get<std::string>();
    } catch (const nlohmann::json::exception& e) {
        why = std::string("the fill cannot be read: ") + e.what();
        return std::nullopt;
    }
    // The player divides by the picture count and by the length of a slice, so an empty list or a
    // zero length must stop here. Lengths of exactly 1 and 60 pass. The negated comparisons also
    // refuse NaN, for which every ordering test is false.
    if (spot.id.empty() || spot.pictures.empty() || !(spot.seconds >= kShortestSpot) ||
        !(spot.seconds <= kLongestSpot) || !(spot.expiresIn > 0)) {
        why = "the fill is not a spot that can be shown";
        return std::nullopt;
    }
    return spot;
}

}  // namespace cr
