/*
 * Turns a connection state into its fixed English name, as used in log lines; the returned view
 * points at a string literal and so never dangles.
 */
#include "platform/hub/ConnectionState.h"

namespace cr {

std::string_view ToString(ConnectionState state) {
    switch (state) {
        case ConnectionState::Initial:
            return "Initial";
        case ConnectionState::Authenticating:
            return "Authenticating";
        case ConnectionState::Negotiating:
            return "Negotiating";
        case ConnectionState::Redirected:
            return "Redirected";
        case ConnectionState::Reconnecting:
            return "Reconnecting";
        case ConnectionState::Connected:
            return "Connected";
        case ConnectionState::CloseInitiated:
            return "CloseInitiated";
        case ConnectionState::Closed:
            return "Closed";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return "Unknown";
}

}  // namespace cr
