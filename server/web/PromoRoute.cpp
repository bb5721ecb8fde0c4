/*
 * Turns a posted promo code into one redemption and a reply in the game's format. A request passes
 * the rate limiter, the form parser and Normalize before codes.Redeem reaches the store, so the
 * cheap refusals come first. Refusals and successes are 200 replies built by PromoReplyBody; a
 * missing field gives 400 and a failing store 503.
 */
#include "web/PromoRoute.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

#include "auth/Secrets.h"
#include "log/Log.h"
#include "net/ClusterRate.h"
#include "net/HttpRoutes.h"
#include "store/Store.h"
#include "web/PromoCodes.h"

namespace cr::hub {
namespace {

// The game skips these six bytes whatever they are.
constexpr const char* kPrefix = "promo\n";

// A refusal still carries the full set of fields: error is true, the text is filled and the rest
// are zero or empty.
HttpReply Refused(const std::string& text) {
    return {200, "text/plain; charset=utf-8", PromoReplyBody(true, text, 0, "", 0, 0)};
}

}  // namespace

std::string PromoReplyBody(bool error, const std::string& errorText, int id,
                           const std::string& code, int amount, int quantity) {
    // ordered_json keeps the fields in the order written here; plain json would sort them by name.
    nlohmann::ordered_json promo = {{"error", error},   {"errorText", errorText},
                                    {"id", id},         {"promo_kod", code},
                                    {"amount", amount}, {"quantity", quantity}};
    // {"error":false} leaves as {+error+:false}. A quote inside a value would be escaped first and
    // end up as a backslash and '+'.
    std::string json = promo.dump();
    // The encoding cannot carry a '+' of its own: codes never hold one, and our texts neither.
    std::replace(json.begin(), json.end(), '"', '+');
    return kPrefix + json;
}

void AddPromoRoute(HttpRoutes& routes, PromoCodes& codes, std::function<std::int64_t()> clock,
                   std::string logKey, PromoAttempts attempts) {
    // The handler holds the limiter by shared pointer, so copies of it draw on the same budget.
    // The rate is given per second: 10 a minute is passed as about 0.167.
    auto limiter = std::make_shared<ClusterRate>(attempts.perMinute / 60.0, attempts.burst);
    // Must come before the handler is built, which moves logKey away.
    limiter->Share(attempts.shared, "promo:address", logKey);
    // codes is captured by reference and must outlive the routes.
    routes.Add("POST", "/kestrel/chekpromo.php",
               [&codes, clock = std::move(clock), logKey = std::move(logKey),
                limiter](const HttpRequest& request) -> HttpReply {
                   // Counted before parsing, so malformed requests use up attempts too.
                   if (!limiter->Allow(request.remoteAddress))
                       return Refused("слишком много попыток, попробуйте позже.");
                   auto fields = HttpRoutes::ParseQuery(request.body);
                   auto field = fields.find("promo_kod");
                   if (field == fields.end())
                       return {400, "text/plain", "expected the form field promo_kod"};
                   std::string code = field->second;
                   // A code of the wrong form gets the same answer as an unknown one, without a
                   // store call.
                   if (!PromoCodes::Normalize(code)) return Refused("промокод не найден.");
                   try {
                       PromoCodes::Code redeemed;
                       switch (codes.Redeem(code, clock(), redeemed)) {
                           case PromoCodes::Outcome::Redeemed:
                               Log::Info("promo code " + std::to_string(redeemed.id) + " (" +
                                         Secrets::LogHash(logKey, redeemed.code) +
                                         ") redeemed from " + request.remoteAddress + ", " +
                                         std::to_string(redeemed.quantity) + " left");
                               return {200, "text/plain; charset=utf-8",
                                       PromoReplyBody(false, "", redeemed.id, redeemed.code,
                                                      redeemed.amount, redeemed.quantity)};
                           case PromoCodes::Outcome::Unknown:
                               return Refused("промокод не найден.");
                           case PromoCodes::Outcome::UsedUp:
                               return Refused("промокод закончился.");
                           case PromoCodes::Outcome::Expired:
                               return Refused("срок действия промокода истёк.");
                       }
                   } catch (const StoreUnavailable&) {
                       // Logged once by the store for the whole outage.
                   } catch (const StoreError& e) {
                       // StoreUnavailable derives from StoreError, so its empty handler has to
                       // stay first; otherwise each request during an outage would be logged here.
                       Log::Error(std::string("promo code store: ") + e.what());
                   }
                   return {503, "text/plain", "the promo code store is unavailable"};
               });
}

}  // namespace cr::hub
