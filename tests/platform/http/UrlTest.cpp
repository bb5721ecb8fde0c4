/*
 * Checks the parsing of absolute addresses, the resolving of redirect locations and form encoding.
 * The tables run row by row, naming the input on failure. A bad address gives an empty result,
 * with the reason in the optional error string.
 */
#include "platform/http/Url.h"

#include <gtest/gtest.h>

namespace cr {
namespace {

TEST(UrlTest, ParsesAbsoluteAddresses) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        int port;
        const char* target;
        const char* authority;
    };
    // The scheme is lowered but the host keeps its case, the fragment is dropped, and an empty
    // path becomes "/".
    const Case cases[] = {
        {"http://example.com", "http", "example.com", 80, "/", "example.com"},
        {"HTTPS://Example.com/a/b?x=1#frag", "https", "Example.com", 443, "/a/b?x=1",
         "Example.com"},
        {"ws://127.0.0.1:5000/hub", "ws", "127.0.0.1", 5000, "/hub", "127.0.0.1:5000"},
        {"wss://h:443/hub", "wss", "h", 443, "/hub", "h"},
        {"http://[::1]:8080/p", "http", "::1", 8080, "/p", "[::1]:8080"},
        {"http://h?q", "http", "h", 80, "/?q", "h"},
    };
    for (const auto& c : cases) {
        auto url = Url::Parse(c.text);
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->scheme, c.scheme) << c.text;
        EXPECT_EQ(url->host, c.host) << c.text;
        EXPECT_EQ(url->port, c.port) << c.text;
        EXPECT_EQ(url->Target(), c.target) << c.text;
        EXPECT_EQ(url->Authority(), c.authority) << c.text;
    }
}

TEST(UrlTest, RejectsWhatWouldBreakARequest) {
    // Spaces and line breaks would end the request line early or begin a header of their own. The
    // split literal keeps the 2 from joining the hex escape before it.
    for (const char* text : {"", "example.com/x", "ftp://h/", "http://", "http://:80/",
                             "http://h:0/", "http://h:70000/", "http://h:8x/", "http://user:pw@h/",
                             "http://[::1/", "http://h/a b", "http://h/\r\nX-Injected: 1",
                             // Brackets hold an IPv6 address and nothing else.
                             "ws://[[\xc6\xcc"
                             "2]:5000/",
                             "http://[example.com]/", "http://[]/", "http://[1.2.3.4]/"}) {
        std::string error;
        EXPECT_FALSE(Url::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(UrlTest, ResolvesRedirectLocations) {
    // No row keeps q=1: "next" replaces only the last path segment, "?z=2" only the query, and
    // "//other/x" takes just the scheme from here.
    const Url base = *Url::Parse("https://h:8443/dir/page?q=1");
    const std::pair<const char*, const char*> cases[] = {
        {"http://other/x", "http://other/x"},     {"//other/x", "https://other/x"},
        {"/root?a=b", "https://h:8443/root?a=b"}, {"next", "https://h:8443/dir/next"},
        {"?z=2", "https://h:8443/dir/page?z=2"},
    };
    for (const auto& [location, expected] : cases) {
        auto url = ResolveLocation(base, location);
        ASSERT_TRUE(url) << location;
        EXPECT_EQ(url->ToString(), expected) << location;
    }
    EXPECT_FALSE(ResolveLocation(base, ""));
    EXPECT_FALSE(ResolveLocation(base, "/a\r\nb"));
}

TEST(UrlTest, FormEncodesEveryReservedByte) {
    EXPECT_EQ(FormEncode("aZ09*-._"), "aZ09*-._");
    EXPECT_EQ(FormEncode("a b&c=d+e/f?%"), "a+b%26c%3Dd%2Be%2Ff%3F%25");
    EXPECT_EQ(FormEncode("\xD0\x9F"), "%D0%9F");  // UTF-8 passes byte by byte
    // Separators between fields stay bare while the same characters inside a name are escaped, and
    // an empty value keeps its "=".
    EXPECT_EQ(FormEncode(FormFields{{"promo_kod", "GIFT 1"}, {"x&y", ""}}),
              "promo_kod=GIFT+1&x%26y=");
}

}  // namespace
}  // namespace cr
