#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "online/models/Json.h"
#include "online/models/Pin.h"
#include "online/models/Status.h"
#include "online/models/Stripe.h"

namespace cr {

// The public profile of a user. `Pins`, `Stripes` and `UserStatus` have no storage of their
// own: they are parsed afresh from the JSON texts `Pin`, `Stripe` and `Status` at every read,
// and setting one stores its compact JSON text (an absent value as "null").
struct IUserInfo {
    int Id = 0;
    WireText ConnectionId;
    WireText Nicename;
    int ActivePin = 0;
    WireText Pin;
    int ActiveStripes = 0;
    WireText Stripe;
    int Xp = 0;
    WireText Status;
    std::int64_t ChatBlocking = 0;

    std::optional<std::vector<cr::Pin>> Pins() const;
    void SetPins(const std::optional<std::vector<cr::Pin>>& pins);
    std::optional<std::vector<cr::Stripe>> Stripes() const;
    void SetStripes(const std::optional<std::vector<cr::Stripe>>& stripes);
    std::optional<cr::Status> UserStatus() const;
    void SetUserStatus(const std::optional<cr::Status>& status);
};

}  // namespace cr
