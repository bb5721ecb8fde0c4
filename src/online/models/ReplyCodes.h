#pragma once

// The codes the hub answers the account calls with (ErrorRegistration, ErrorAuthorization,
// ErrorEmailConfirmatione, ErrorResendingTheEmail); the game has one message for each and shows
// nothing for any other.
namespace cr::reply_codes {

namespace registration {
inline constexpr int kBadMail = 0, kShortPassword = 1, kPasswordsDiffer = 2, kMailTaken = 3,
                     kNicenameRefused = 4, kMalformedMail = 5;
}
namespace authorization {
inline constexpr int kBadMail = 0, kBadPassword = 1, kNoAccount = 2, kWrongPassword = 3;
}
namespace confirmation {
inline constexpr int kNoAccount = 0, kWrongCode = 1;
}
namespace resending {
inline constexpr int kNoAccount = 0, kRefused = 1, kUndeliverable = 2;
}

}  // namespace cr::reply_codes
