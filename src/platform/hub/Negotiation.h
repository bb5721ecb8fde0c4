#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/http/Url.h"

namespace cr {

// The negotiate step that comes before the WebSocket: where to POST it, what its reply means,
// and where the socket goes after it.
namespace negotiation {

// {hub}/negotiate?negotiateVersion=1, keeping the hub's own query.
Url NegotiateUrl(const Url& hub);
// The hub's address as ws:// or wss:// with id= the connection token.
Url ConnectUrl(const Url& hub, std::string_view connection_token);

struct Reply {
    std::string error;                        // set when the attempt must stop
    std::string redirect_url;                 // set when the client must negotiate there instead
    std::optional<std::string> access_token;  // with a redirect: the token to use from now on
    std::string connection_token;             // otherwise: the id for the WebSocket
};

Reply Parse(std::string_view body);

}  // namespace negotiation
}  // namespace cr
