/*
 * Adds the hub client to the scene's root and copies the server address, version and store id into
 * it.
 */
#include "online/OnlineScene.h"

#include "online/Connector.h"
#include "platform/Scene.h"

namespace cr {

Connector& BuildOnlineObjects(Scene& scene, const OnlineSettings& settings) {
    auto& connector = scene.root().AddChild("Connecter").AddComponent<Connector>();
    connector.serverUrl = settings.serverUrl;
    connector.version = settings.version;
    connector.storeAppId = settings.storeAppId;
    return connector;
}

}  // namespace cr
