/*
 * Converts a pin to and from a JSON object through one table, so both directions use the same
 * keys.
 */
#include "online/models/Pin.h"

#include "online/models/RecordMap.h"

namespace cr {
namespace {

const RecordMap<Pin>& Map() {
    static const RecordMap<Pin> map = RecordMap<Pin>()
                                          .Add("IdPin", &Pin::IdPin)
                                          .Add("OpenPin", &Pin::OpenPin)
                                          .Add("Requirements", &Pin::Requirements)
                                          .Add("QuantityRequirements", &Pin::QuantityRequirements);
    return map;
}

}  // namespace

Json Pin::ToJson() const {
    return Map().Write(*this);
}

// Missing keys keep their defaults, so an empty object reads as a locked pin with id 0.
Parsed<Pin> Pin::FromJson(const Json& json) {
    return Map().Read(json);
}

}  // namespace cr
