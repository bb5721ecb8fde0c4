/*
 * Brings addresses to one canonical spelling both when a list is built and when it is searched, so
 * membership is plain string equality. ClientBehind uses such a list to walk the forwarded
 * addresses from right to left, past trusted hops, to the first one that is not trusted.
 */
#include "net/AddressList.h"

#include <algorithm>
#include <boost/asio/ip/address.hpp>
#include <optional>
#include <stdexcept>

namespace cr::hub {
namespace {

// The canonical text of an address (an IPv4 address mapped into IPv6 as IPv4), or nothing.
std::optional<std::string> Canonical(std::string_view text) {
    boost::system::error_code ec;
    auto address = boost::asio::ip::make_address(std::string(text), ec);
    if (ec) return std::nullopt;
    // A dual-stack socket reports IPv4 peers in mapped form; unconverted, they would not match an
    // IPv4 entry in the list.
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
    return address.to_string();
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

AddressList::AddressList(const std::vector<std::string>& addresses) {
    for (const auto& text : addresses) {
        auto address = Canonical(Trimmed(text));
        if (!address) throw std::invalid_argument("not an IP address: " + text);
        addresses_.push_back(*address);
    }
}

bool AddressList::Contains(const std::string& address) const {
    // Text that is not an address, such as "unknown" for a peer, is compared as it stands and
    // matches nothing, since the list holds only parsed addresses.
    const std::string canonical = Canonical(address).value_or(address);
    return std::find(addresses_.begin(), addresses_.end(), canonical) != addresses_.end();
}

std::string ClientBehind(const AddressList& trustedProxies, const std::string& peer,
                         std::string_view forwardedFor) {
    if (trustedProxies.Empty()) return peer;
    std::string client = Canonical(peer).value_or(peer);
    // With P1 and P2 trusted, peer P1 and the list "X, C, P2", the client becomes P2, then C,
    // where the loop stops. X is never read, since C could have written it itself. If the list
    // runs out first, the last trusted hop is the answer.
    while (trustedProxies.Contains(client) && !forwardedFor.empty()) {
        const auto comma = forwardedFor.rfind(',');
        const auto entry = Trimmed(
            comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1));
        forwardedFor =
            comma == std::string_view::npos ? std::string_view{} : forwardedFor.substr(0, comma);
        auto address = Canonical(entry);
        if (!address) break;
        client = *address;
    }
    return client;
}

}  // namespace cr::hub
