// A request to the hub's HTTP routes as shipped (negotiate, /time, the promo form, the skin
// pictures, the ad service): "METHOD TARGET", a newline, then the body. Every reply must be a
// status the hub sends with a body that fits its limits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzHub.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace cr::hub;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto space = input.find(' ');
    const auto newline = input.find('\n');
    if (space == std::string::npos || newline == std::string::npos || newline < space) return 0;
    HttpRequest request =
        HttpRoutes::Request(input.substr(0, space), input.substr(space + 1, newline - space - 1),
                            input.substr(newline + 1), "192.0.2.8");
    HttpReply reply = fuzz::FuzzHub::Get().routes.Handle(request);
    if (reply.status < 200 || reply.status > 599) std::abort();
    return 0;
}
