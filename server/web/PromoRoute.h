#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace cr::hub {

class HttpRoutes;
class PromoCodes;
class SharedCounts;

// POST /kestrel/chekpromo.php, form field "promo_kod": redeems one use of a code. The reply is
// what the game reads: six bytes it skips, then the JSON of its Promo record with every double
// quote written as '+'.
// Codes are short enough to guess, so each address gets a few attempts a minute; with the
// cluster's counts (`shared`) on all its nodes together.
struct PromoAttempts {
    double perMinute = 10;
    double burst = 20;
    SharedCounts* shared = nullptr;
};
// The log names a redeemed code by its id and Secrets::LogHash with `logKey`, never in clear;
// the shared counts name an address by its keyed hash with the same key.
void AddPromoRoute(HttpRoutes& routes, PromoCodes& codes, std::function<std::int64_t()> clock,
                   std::string logKey, PromoAttempts attempts = {});

// The reply body for a Promo record (exposed for the tests).
std::string PromoReplyBody(bool error, const std::string& errorText, int id,
                           const std::string& code, int amount, int quantity);

}  // namespace cr::hub
