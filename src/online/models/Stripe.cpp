/*
 * Converts a stripe to and from a JSON object through one table, which also fixes the order of the
 * written keys.
 */
#include "online/models/Stripe.h"

#include "online/models/RecordMap.h"

namespace cr {
namespace {

const RecordMap<Stripe>& Map() {
    static const RecordMap<Stripe> map =
        RecordMap<Stripe>()
            .Add("IdStripe", &Stripe::IdStripe)
            .Add("OpenStripe", &Stripe::OpenStripe)
            .Add("Requirements", &Stripe::Requirements)
            .Add("QuantityRequirements", &Stripe::QuantityRequirements);
    return map;
}

}  // namespace

Json Stripe::ToJson() const {
    return Map().Write(*this);
}

// Unknown keys are skipped, but one known key of the wrong type fails the read.
Parsed<Stripe> Stripe::FromJson(const Json& json) {
    return Map().Read(json);
}

}  // namespace cr
