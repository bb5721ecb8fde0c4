/*
 * Removes or hides what was put under an object when that object is disabled.
 */
#include "items/ChildDestroy.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace cr {
namespace {

void DestroyChildren(GameObject& parent) {
    for (auto& child : parent.children()) parent.scene().Destroy(child);
}

}  // namespace

void ChildDestroy::OnDisable() {
    GameObject& self = gameObject();
    if (transformChild) {
        DestroyChildren(self);
        return;
    }
    if (GameObject* content = self.FindChild("Content")) {
        DestroyChildren(*content);
        content->rect().sizeDelta = {0, kContentHeight};
    }
    // Only direct children are looked at, and they are hidden rather than destroyed, so they can
    // be shown again.
    for (auto& child : self.children())
        if (child.name() == "ToSellDrop") child.SetActive(false);
}

}  // namespace cr
