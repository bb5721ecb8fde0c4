#pragma once

#include "online/models/EnumUpdate.h"
#include "platform/Scene.h"

namespace cr {

class Connector;
class Inventory;
class Items;

// The shared services the mini-games reach by scene name; empty (and logged) when missing.
Inventory* FindInventory(Scene& scene);
Items* FindItems(Scene& scene);
// The component T of the screen at `path` ("Canvas/Center/MiniGamesCraft"), if it is there.
template <class T>
T* FindScreen(Scene& scene, const char* path) {
    GameObject* screen = scene.Find(path);
    return screen ? screen->GetComponent<T>() : nullptr;
}
// One statistics update of `kind` through the hub client, if the scene gave one.
void ReportGame(Connector* profil, EnumUpdate kind);

}  // namespace cr
