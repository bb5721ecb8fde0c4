#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cr::hub {

// A list of IP addresses given by the operator (load balancers in front, who may read
// /metrics), compared in their canonical form, so "::ffff:10.0.0.1" is "10.0.0.1".
class AddressList {
public:
    AddressList() = default;
    // Throws std::invalid_argument naming an entry that is not an IP address.
    explicit AddressList(const std::vector<std::string>& addresses);

    bool Empty() const { return addresses_.empty(); }
    bool Contains(const std::string& address) const;

private:
    std::vector<std::string> addresses_;
};

// The client behind `peer`. Behind a load balancer every connection comes from its address, so
// the address a request stands for is the one it puts in X-Forwarded-For: honoured only from a
// trusted proxy, since anyone else could write any address there. Reading the list
// (`forwardedFor`, every header joined by commas) from its end, the first address that is not
// a trusted proxy; an entry that is not an address ends the reading at the hop before it, whose
// peer is all that is known.
std::string ClientBehind(const AddressList& trustedProxies, const std::string& peer,
                         std::string_view forwardedFor);

}  // namespace cr::hub
