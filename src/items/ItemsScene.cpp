/*
 * Creates the shared item objects under the scene root and fills the catalogue from the content
 * folder.
 */
#include "items/ItemsScene.h"

#include "items/Coins.h"
#include "items/Items.h"
#include "platform/Scene.h"
#include "platform/widgets/AudioSource.h"

namespace cr {

ItemsObjects BuildItemsObjects(Scene& scene, const std::string& contentDir, float startCoins) {
    ItemsObjects built;
    built.coins = &scene.root().AddChild("Camera").AddComponent<Coins>();
    built.coins->startCoins = startCoins;
    built.items = &scene.root().AddChild("ItemsList").AddComponent<Items>();
    // A failed load does not stop the build: `items` is then an empty catalogue and `error` says
    // why.
    built.error = LoadCatalogue(contentDir + "/catalogue.json", *built.items);
    scene.root().AddChild("CategoriesSystems").AddComponent<AudioSource>("sounds/click");
    return built;
}

}  // namespace cr
