#pragma once

#include <string>

namespace cr {

class Connector;
class Scene;

// "Connecter" with the hub client, pointed at `hubUrl`.
Connector& BuildOnlineObjects(Scene& scene, const std::string& hubUrl);

}  // namespace cr
