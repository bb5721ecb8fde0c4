#pragma once

#include <string>

namespace cr {

class Scene;

// The content folder shipped beside the game (share/caseroll/content).
std::string DefaultContentDir();
// The application key at the ad network the game is built with.
std::string BuiltAdAppKey();

struct SceneConfig {
    std::string contentDir = DefaultContentDir();
    std::string hubUrl = "http://127.0.0.1:5000/hub";
    // The maker's web server (time, promo codes, skin pictures); empty: the hub's own server.
    std::string webUrl;
    // Sent to the hub on connecting; a hub that needs a newer one answers with an update notice.
    std::string clientVersion = "1.0.0";
    // The game's id in the store, whose page the update notice opens.
    std::string storeAppId = "com.caseroll.game";
    // What a new player starts with: enough for a few cases.
    float startCoins = 250;
    // The ad network's application key (48 hexadecimal characters) and the outside pages.
    std::string adAppKey = BuiltAdAppKey();
    std::string privacyUrl = "https://caseroll.example/privacy";
    std::string groupUrl = "https://vk.com/caseroll";
    // Seconds between two invitations to rate the game.
    float timeVote = 600;
};

// "scheme://host[:port]" of the web server, without a trailing slash: `webUrl`, or the hub's.
std::string WebOrigin(const SceneConfig& config);

// Assembles the main scene from the subsystems' builders and content/. Returns an error text
// naming the file and what is wrong when content cannot be loaded, or empty.
std::string BuildMainScene(Scene& scene, const SceneConfig& config);

}  // namespace cr
