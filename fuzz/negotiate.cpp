// The game's negotiate step with a hostile hub: its reply body, and the addresses in it (a
// redirect, resolved against the hub's), then the addresses the game makes from them.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/http/Url.h"
#include "platform/hub/Negotiation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace cr;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Url hub = *Url::Parse("https://hub.example:8443/hub?x=1");
    negotiation::Reply reply = negotiation::Parse(text);
    if (!reply.redirect_url.empty()) {
        if (auto url = Url::Parse(reply.redirect_url)) {
            negotiation::NegotiateUrl(*url);
            // An address that parses must give its own text back in a form that parses again.
            if (!Url::Parse(url->ToString())) std::abort();
        }
    } else if (reply.error.empty()) {
        negotiation::ConnectUrl(hub, reply.connection_token);
    }
    for (const auto& url : {Url::Parse(text), ResolveLocation(hub, text)}) {
        if (!url) continue;
        url->Authority();
        url->Target();
        if (!Url::Parse(url->ToString())) std::abort();
        negotiation::ConnectUrl(*url, text);
    }
    return 0;
}
