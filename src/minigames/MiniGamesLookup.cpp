/*
 * Finds shared components by the fixed names of their scene objects and passes finished games on
 * to the hub client as statistics.
 */
#include "minigames/MiniGamesLookup.h"

#include "items/Inventory.h"
#include "items/Items.h"
#include "online/Connector.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace cr {
namespace {

// A missing object and an object without the component end the same way: one logged error and a
// null result, which the caller must check.
template <class T>
T* FindOn(Scene& scene, const char* object) {
    GameObject* found = scene.Find(object);
    T* component = found ? found->GetComponent<T>() : nullptr;
    if (!component)
        scene.services().log.Error(std::string("mini-games: nothing to use on \"") + object + "\"");
    return component;
}

}  // namespace

Inventory* FindInventory(Scene& scene) {
    return FindOn<Inventory>(scene, "Camera");
}

Items* FindItems(Scene& scene) {
    return FindOn<Items>(scene, "ItemsList");
}

void ReportGame(Connector* profil, EnumUpdate kind) {
    if (!profil) return;
    cr::Update update;
    update.InfoUpdate = kind;
    profil->SetStatistick(update);
}

}  // namespace cr
