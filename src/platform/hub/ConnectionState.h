#pragma once

#include <string_view>

namespace cr {

// The states a hub connection passes through. Authenticating and Reconnecting are never
// entered: this client has no authentication step of its own and never reconnects.
enum class ConnectionState {
    Initial,
    Authenticating,
    Negotiating,
    Redirected,
    Reconnecting,
    Connected,
    CloseInitiated,
    Closed,
};

std::string_view ToString(ConnectionState state);

}  // namespace cr
