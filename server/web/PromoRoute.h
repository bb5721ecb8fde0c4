#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace cr::hub {

class HttpRoutes;
class PromoCodes;

// POST /kestrel/chekpromo.php, form field "promo_kod": redeems one use of a code. The reply is
// what the game reads: six bytes it skips, then the JSON of its Promo record with every double
// quote written as '+'.
// Codes are short enough to guess, so each address gets a few attempts a minute.
struct PromoAttempts {
    double perMinute = 10;
    double burst = 20;
};
// The log names a redeemed code by its id and Secrets::LogHash with `logKey`, never in clear.
void AddPromoRoute(HttpRoutes& routes, PromoCodes& codes, std::function<std::int64_t()> clock,
                   std::string logKey, PromoAttempts attempts = {});

// The reply body for a Promo record (exposed for the tests).
std::string PromoReplyBody(bool error, const std::string& errorText, int id,
                           const std::string& code, int amount, int quantity);

}  // namespace cr::hub
