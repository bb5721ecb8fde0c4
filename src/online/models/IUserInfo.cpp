/*
 * Converts between the stored JSON texts and typed badge lists and ranks. An absent text becomes
 * JSON null and a malformed one a discarded value; neither is an array or object, so the getters
 * return nothing for both.
 */
#include "online/models/IUserInfo.h"

#include "online/models/RecordMap.h"

namespace cr {
namespace {

Json ParsedOrNull(const WireText& text) {
    if (!text) return nullptr;
    return ParseText(*text);
}

}  // namespace

std::optional<std::vector<cr::Pin>> IUserInfo::Pins() const {
    return ReadList<cr::Pin>(ParsedOrNull(Pin));
}

void IUserInfo::SetPins(const std::optional<std::vector<cr::Pin>>& pins) {
    Pin = CompactText(WriteList(pins));
}

std::optional<std::vector<cr::Stripe>> IUserInfo::Stripes() const {
    return ReadList<cr::Stripe>(ParsedOrNull(Stripe));
}

void IUserInfo::SetStripes(const std::optional<std::vector<cr::Stripe>>& stripes) {
    Stripe = CompactText(WriteList(stripes));
}

std::optional<cr::Status> IUserInfo::UserStatus() const {
    // The error message is dropped, so callers cannot tell an absent status from a malformed one.
    auto parsed = cr::Status::FromJson(ParsedOrNull(Status));
    return parsed.value;
}

void IUserInfo::SetUserStatus(const std::optional<cr::Status>& status) {
    Status = CompactText(status ? status->ToJson() : Json(nullptr));
}

}  // namespace cr
