#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cr {

// An absolute http, https, ws or wss address split into what a request needs.
struct Url {
    std::string scheme;  // lower case
    std::string host;    // without brackets for IPv6 literals
    std::uint16_t port = 0;
    std::string path = "/";  // starts with '/'
    std::string query;       // without '?'; empty when absent

    bool Secure() const { return scheme == "https" || scheme == "wss"; }
    // "host" or "host:port" when the port is not the scheme's default, for the Host header.
    std::string Authority() const;
    // Path and query, as sent in the request line.
    std::string Target() const;
    std::string ToString() const;

    // Parses an absolute address; on failure returns nothing and fills error when given.
    static std::optional<Url> Parse(std::string_view text, std::string* error = nullptr);
};

// Resolves a redirect Location (absolute, scheme-relative, absolute-path or relative) against
// the address that answered with it.
std::optional<Url> ResolveLocation(const Url& base, std::string_view location);

// Percent-encodes for a query or a form body: letters, digits and "*-._" stay, a space becomes
// '+', every other byte becomes %XX.
std::string FormEncode(std::string_view text);

// "a=1&b=2" with both names and values encoded.
using FormFields = std::vector<std::pair<std::string, std::string>>;
std::string FormEncode(const FormFields& fields);

}  // namespace cr
