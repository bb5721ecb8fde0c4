#pragma once

#include <string>

namespace cr {

class Connector;
class Scene;

struct OnlineSettings {
    std::string serverUrl;
    std::string version;
    std::string storeAppId;
};

// "Connecter" with the hub client and its settings.
Connector& BuildOnlineObjects(Scene& scene, const OnlineSettings& settings);

}  // namespace cr
