#pragma once

#include <string>

namespace cr {

class Advertising;
class AdPlayer;
class GameObject;
class PrivacyPolicy;
class VoteMerket;
struct MenuShell;

// Settings of the build for rewarded videos, the consent and the rating prompt.
struct AdsSettings {
    std::string appKey;      // the ad network's application key, 48 hexadecimal characters
    std::string privacyUrl;  // the ad network's privacy page
    std::string groupUrl;    // the maker's group page
    std::string storeAppId;  // the game's id in the store
    float timeVote = 600;    // seconds between two rating prompts
};

struct AdsObjects {
    Advertising* advertising = nullptr;
    PrivacyPolicy* privacy = nullptr;
    VoteMerket* vote = nullptr;
    AdPlayer* player = nullptr;
};

// `Advertising` on `camera`, the "+5 $" video control beside the balance, the notice that no
// video is ready, the consent panel, the rating panel, a group page row under the settings
// list and the full-screen player above everything.
AdsObjects BuildAdvertising(MenuShell& shell, GameObject& camera, const AdsSettings& settings);

}  // namespace cr
