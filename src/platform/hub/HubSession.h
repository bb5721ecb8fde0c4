#pragma once

#include <memory>

#include "platform/hub/HubLink.h"

namespace cr {

// The real hub link: negotiate over HTTP, then a WebSocket (ws:// or wss://) with the JSON hub
// protocol, keep-alive pings, the server timeout and the connect time-out, all on a background
// thread of its own.
std::unique_ptr<HubLink> OpenHubSession(const HubOptions& options, HubLink::Events events);

}  // namespace cr
