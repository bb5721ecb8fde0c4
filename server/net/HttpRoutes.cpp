/*
 * Splits a request target into path and decoded query, then finds its handler by path first and
 * method second, which is how an unknown path (404) differs from a wrong method (405). Paths are
 * matched exactly and are not percent-decoded. The table has no lock, so adding routes must not
 * overlap with handling requests.
 */
#include "net/HttpRoutes.h"

namespace cr::hub {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A percent sign without two hex digits after it is kept as it is: "%41+b%" becomes "A b%".
std::string Decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

void HttpRoutes::Add(const std::string& method, const std::string& path, Handler handler) {
    // Adding the same path and method again replaces the earlier handler.
    routes_[path][method] = std::move(handler);
}

HttpReply HttpRoutes::Handle(const HttpRequest& request) const {
    auto path = routes_.find(request.path);
    if (path == routes_.end()) return {404, "text/plain", "Not Found"};
    auto method = path->second.find(request.method);
    if (method == path->second.end()) return {405, "text/plain", "Method Not Allowed"};
    return method->second(request);
}

HttpRequest HttpRoutes::Request(std::string method, const std::string& target, std::string body,
                                std::string remoteAddress) {
    // Without a question mark this is npos, and substr then takes the whole target as the path.
    const auto question = target.find('?');
    return {std::move(method), target.substr(0, question),
            question == std::string::npos ? std::map<std::string, std::string>{}
                                          : ParseQuery(target.substr(question + 1)),
            std::move(body), std::move(remoteAddress)};
}

std::map<std::string, std::string> HttpRoutes::ParseQuery(const std::string& query) {
    std::map<std::string, std::string> pairs;
    std::size_t start = 0;
    // Start may equal the size: "a=1&" leaves one empty pair at the end, which is skipped, and the
    // next start lies past the size and ends the loop.
    while (start <= query.size()) {
        auto end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string pair = query.substr(start, end - start);
        if (!pair.empty()) {
            auto equals = pair.find('=');
            if (equals == std::string::npos) {
                pairs[Decode(pair)] = "";
            } else {
                // Splitting comes before decoding, so an encoded "&" or "=" stays part of its
                // value. Only the first "=" splits: "a=b=c" gives "b=c" for "a". A repeated key
                // keeps its last value.
                pairs[Decode(pair.substr(0, equals))] = Decode(pair.substr(equals + 1));
            }
        }
        start = end + 1;
    }
    return pairs;
}

}  // namespace cr::hub
