#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdNetwork.h"

namespace cr {

class Http;
class Log;
class MainThreadQueue;

// The network of our own house ads, served by the hub: a cache asks the service for a fill
// (application key, ad type, consent flag); a fill holds one spot and expires after a while.
// Impressions and completions are reported back so the service can count them.
class HouseAdNetwork final : public AdNetwork {
public:
    using Clock = std::function<double()>;  // seconds on a steady clock

    // `serviceUrl`: the service's origin ("http://127.0.0.1:5000"); its paths are fixed.
    HouseAdNetwork(MainThreadQueue& queue, Log& log, std::string serviceUrl, Clock clock = {});
    ~HouseAdNetwork() override;

    void setAutoCache(int types, bool autoCache) override;
    void initialize(const std::string& appKey, int types, bool consent) override;
    void cache(int types) override;
    bool isLoaded(int types) override;
    void show(int types) override;
    void setRewardedVideoCallbacks(RewardedVideoListener* listener) override;

    // The service's fill reply: the spot, or nothing with the reason in `why` (no fill, or a
    // reply that cannot be read).
    static std::optional<AdCreative> ParseFill(const std::string& reply, std::string& why);

    static constexpr const char* kFillPath = "/ads/fill";
    static constexpr const char* kEventPath = "/ads/event";

private:
    void Filled(const std::string& reply);
    void ReportEvent(const std::string& fillId, const char* event);
    bool DropIfExpired();

    Log& log_;
    std::unique_ptr<Http> http_;
    std::string serviceUrl_;
    Clock clock_;
    RewardedVideoListener* listener_ = nullptr;
    std::string appKey_;
    bool initialized_ = false;
    bool consent_ = false;
    bool autoCache_ = true;
    bool loading_ = false;
    bool showing_ = false;
    std::optional<AdCreative> loaded_;
    double loadedAt_ = 0;
    // Replies that land after this network is gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace cr
