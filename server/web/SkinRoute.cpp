/*
 * Reads the skin pictures into memory once and adds one GET route for each. PictureNames gathers
 * acceptable names from the catalogue, AddSkinRoutes loads the matching .jpg files, and each
 * handler then answers from its own captured bytes and ETag. A file changed on disk later is not
 * noticed until the routes are built again.
 */
#include "web/SkinRoute.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "log/Log.h"
#include "net/HttpRoutes.h"

namespace cr::hub {
namespace {

constexpr std::size_t kLongestName = 128;

// A name that is a plain file name and nothing more.
bool PlainName(const std::string& name) {
    // The names become paths and URLs: with no slash allowed and no leading dot, neither "../x"
    // nor ".." gets through.
    if (name.empty() || name.size() > kLongestName || name.front() == '.') return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// A set, so a name the catalogue repeats gets one route.
std::set<std::string> PictureNames(const std::filesystem::path& catalogue) {
    std::set<std::string> names;
    std::ifstream in(catalogue, std::ios::binary);
    // Exceptions are off: a missing or malformed file yields a discarded value, which fails the
    // object test below and ends in the warning.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object() || !json.contains("item") || !json["item"].is_array()) {
        Log::Warn("skin pictures: " + catalogue.string() + " is not a catalogue");
        return names;
    }
    for (const auto& entry : json["item"]) {
        if (!entry.is_object() || !entry.contains("urlNameSkinsTexture")) continue;
        const auto& name = entry["urlNameSkinsTexture"];
        if (!name.is_string()) continue;
        if (PlainName(name.get<std::string>()))
            names.insert(name.get<std::string>());
        else
            Log::Warn("skin pictures: the name \"" + name.get<std::string>() + "\" is not served");
    }
    return names;
}

// Same bytes, same tag: sixteen hex digits in the double quotes HTTP wants around an ETag, 18
// characters that fit text with the final zero.
std::string Fingerprint(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    char text[24];
    std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(h));
    return text;
}

}  // namespace

int AddSkinRoutes(HttpRoutes& routes, const std::filesystem::path& catalogue,
                  const std::filesystem::path& folder) {
    int served = 0;
    for (const std::string& name : PictureNames(catalogue)) {
        std::ifstream in(folder / (name + ".jpg"), std::ios::binary);
        // A catalogue entry without a readable picture file is skipped and not counted.
        if (!in) continue;
        // Held by shared pointer, so copying the handler does not copy the picture; each reply
        // does.
        auto body = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                                        std::istreambuf_iterator<char>());
        const std::string etag = Fingerprint(*body);
        routes.Add("GET", "/skins/" + name + ".jpg",
                   [name, body, etag](const HttpRequest& request) {
                       Log::Info("skin picture " + name + ".jpg to " + request.remoteAddress);
                       HttpReply reply{200, "image/jpeg", *body};
                       reply.headers.emplace_back("ETag", etag);
                       return reply;
                   });
        ++served;
    }
    if (served == 0) Log::Warn("skin pictures: none found in " + folder.string());
    return served;
}

}  // namespace cr::hub
