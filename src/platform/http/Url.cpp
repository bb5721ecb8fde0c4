/*
 * Splits absolute addresses into their parts, resolves redirect targets and encodes form text.
 * Parse checks the raw bytes first, then takes scheme, authority, port and path in that order,
 * giving up at the first thing that does not fit. ResolveLocation hands addresses that name a host
 * back to Parse and otherwise replaces just the path and query of a copy of the base. Both ways
 * end in SetPathAndQuery, so a path is never empty and a fragment is never kept. Authority, Target
 * and ToString put the parts together again.
 */
#include "platform/http/Url.h"

#include <charconv>

namespace cr {
namespace {

// Zero doubles as the mark of an unknown scheme, which Parse turns into an error. The comparison
// is exact, so the scheme must already be in lower case.
std::uint16_t DefaultPort(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    return 0;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of a leading "scheme:" (without the colon), or 0 when there is none.
std::size_t SchemeLength(std::string_view text) {
    // A slash or question mark before the colon ends the scan with 0, so "a/b:c" counts as
    // relative. "localhost:80" does yield 9, which is why Parse still looks for "://" afterwards.
    if (text.empty() || !IsAlpha(text[0])) return 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == ':') return i;
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return 0;
    }
    return 0;
}

std::optional<Url> Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

// Splits "path?query#fragment" into the url's path and query; the fragment never leaves us.
void SetPathAndQuery(Url& url, std::string_view rest) {
    // The fragment has to go first: in "/a#b?c" the question mark belongs to the fragment, and the
    // result is path "/a" with no query.
    rest = rest.substr(0, rest.find('#'));
    auto question = rest.find('?');
    std::string_view path = rest.substr(0, question);
    url.path = path.empty() ? "/" : std::string(path);
    url.query = question == std::string_view::npos ? "" : std::string(rest.substr(question + 1));
}

}  // namespace

std::string Url::Authority() const {
    // The host is stored without brackets, so a colon in it can only mean IPv6. "::1" with port
    // 8080 under http becomes "[::1]:8080"; without the brackets the port could not be told from
    // the address.
    std::string host_part = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (port == DefaultPort(scheme)) return host_part;
    return host_part + ":" + std::to_string(port);
}

std::string Url::Target() const {
    // An empty query drops its question mark, so "/a?" is sent as "/a".
    return query.empty() ? path : path + "?" + query;
}

std::string Url::ToString() const {
    return scheme + "://" + Authority() + Target();
}

std::optional<Url> Url::Parse(std::string_view text, std::string* error) {
    for (char c : text) {
        // Control bytes and spaces would end up in the request line or the Host header.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return Fail(error, "address contains spaces or control characters");
    }
    std::size_t scheme_length = SchemeLength(text);
    if (scheme_length == 0 || text.substr(scheme_length, 3) != "://")
        return Fail(error, "not an absolute address: " + std::string(text));

    Url url;
    // DefaultPort and Secure compare against lower-case names, so "HTTPS" must be folded before
    // the port is looked up.
    for (char c : text.substr(0, scheme_length)) url.scheme += Lower(c);
    url.port = DefaultPort(url.scheme);
    if (url.port == 0) return Fail(error, "unsupported scheme: " + url.scheme);

    std::string_view rest = text.substr(scheme_length + 3);
    std::size_t authority_end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authority_end);
    rest = authority_end == std::string_view::npos ? "" : rest.substr(authority_end);
    // Looked for in the authority alone, so an '@' in the path or query is accepted.
    if (authority.find('@') != std::string_view::npos)
        return Fail(error, "credentials in the address are not supported");

    std::string_view port_text;
    if (!authority.empty() && authority[0] == '[') {
        // For "[::1]:8080" the bracket closes at index 4, which gives the host "::1" and leaves
        // ":8080" for the port.
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return Fail(error, "unterminated IPv6 address");
        url.host = std::string(authority.substr(1, close - 1));
        // Anything else would be written back without its brackets, as another host.
        if (url.host.find(':') == std::string::npos ||
            url.host.find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos)
            return Fail(error, "malformed IPv6 address");
        std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after[0] != ':') return Fail(error, "malformed host");
        if (!after.empty()) port_text = after.substr(1);
    } else {
        // The first colon splits, so an IPv6 address without brackets fails: "::1" leaves an empty
        // host, and "a:b:c" leaves the bad port "b:c".
        std::size_t colon = authority.find(':');
        url.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) port_text = authority.substr(colon + 1);
    }
    if (url.host.empty()) return Fail(error, "address has no host");
    if (!port_text.empty()) {
        unsigned value = 0;
        auto [end, ec] =
            std::from_chars(port_text.data(), port_text.data() + port_text.size(), value);
        // from_chars stops at the first character that is not a digit, so the end is compared too,
        // or "80a" would pass as 80. The upper limit makes the cast to 16 bits lossless.
        if (ec != std::errc() || end != port_text.data() + port_text.size() || value == 0 ||
            value > 65535)
            return Fail(error, "bad port: " + std::string(port_text));
        url.port = static_cast<std::uint16_t>(value);
    }
    SetPathAndQuery(url, rest);
    return url;
}

// With a base path of "/a/b", "/c" gives "/c", "?y=1" gives "/a/b?y=1" and "c" gives "/a/c". The
// base's own query is dropped each time. An empty location or one that cannot be parsed gives
// nothing.
std::optional<Url> ResolveLocation(const Url& base, std::string_view location) {
    if (location.empty()) return std::nullopt;
    if (SchemeLength(location) > 0) return Url::Parse(location);
    if (location.substr(0, 2) == "//") return Url::Parse(base.scheme + ":" + std::string(location));
    // The branches below do not go through Parse, so its check on spaces and control bytes is
    // repeated here.
    for (char c : location) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return std::nullopt;
    }
    Url url = base;
    if (location[0] == '/') {
        SetPathAndQuery(url, location);
    } else if (location[0] == '?') {
        SetPathAndQuery(url, base.path + std::string(location));
    } else {
        std::string directory = base.path.substr(0, base.path.rfind('/') + 1);
        SetPathAndQuery(url, directory + std::string(location));
    }
    return url;
}

std::string FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // A plain char may be negative; the unsigned copy keeps both table indexes within 0 to 15.
        // Byte 0xE9 becomes "%E9".
        auto byte = static_cast<unsigned char>(c);
        if (IsAlpha(c) || IsDigit(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

std::string FormEncode(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Once a pair is written the text holds at least its '=', so this test finds the first
        // pair even when names and values are empty.
        if (!out.empty()) out += '&';
        out += FormEncode(name);
        out += '=';
        out += FormEncode(value);
    }
    return out;
}

}  // namespace cr
