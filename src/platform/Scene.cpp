#include "platform/Scene.h"

#include <algorithm>
#include <exception>

#include "platform/LayoutGroup.h"
#include "platform/Services.h"

namespace cr {

Scene::Scene(Services& services)
    : services_(services),
      root_(std::make_unique<GameObject>("", *this)),
      staging_(std::make_unique<GameObject>("staging", *this)),
      physics_(*this) {
    auto& r = root_->rect();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.pivot = {0, 0};
    r.sizeDelta = {0, 0};
    // The root comes alive with the first Tick (or an explicit SetActive), after the scene has
    // been built, so every component wakes with its fields already set.
    root_->activeSelf_ = false;
    staging_->activeSelf_ = false;
}

Scene::~Scene() {
    // Routines may refer to components; end them before the tree goes.
    routines_.clear();
}

GameObject* Scene::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    auto* found = root_->Find(path);
    return found == root_.get() ? nullptr : found;
}

GameObject& Scene::Instantiate(const Template& t, GameObject& parent) {
    GameObject& copy = staging_->AddChild(t.name);
    copy.rect().anchoredPosition = {};
    if (t.build) t.build(copy);
    copy.SetParent(parent);
    copy.rect().SetLocalPosition({0, 0});
    copy.rect().rotation = 0;
    return copy;
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyed_ || &object == root_.get()) return;
    if (object.activeInHierarchy_) {
        object.activeSelf_ = false;
        object.DisableTree();
    }
    if (object.destroyed_) return;  // a callback destroyed it already
    object.MarkDestroyed();
    if (object.parent_) ++object.parent_->childrenVersion_;
    pendingDestroy_.push_back(&object);
}

void Scene::Tick(double deltaTime) {
    if (!root_->activeSelf_) {
        root_->activeSelf_ = true;
        root_->EnableTree();
    }
    services_.time.Advance(deltaTime);
    services_.input.NextFrame();
    services_.mainThread.Drain();
    RunUpdates();
    RunRoutines();
    ApplyLayout();
    physics_.CheckTriggers();
    FlushDestroyed();
}

// Most components (texts, images, buttons) never override Update; the base Update marks them,
// and they leave the list, so a large still scene costs next to nothing per frame.
void Scene::RunUpdates() {
    if (updateListVersion_ != treeVersion_) {
        updateListVersion_ = treeVersion_;
        updateList_.clear();
        std::vector<GameObject*> stack{root_.get()};
        while (!stack.empty()) {
            GameObject* n = stack.back();
            stack.pop_back();
            for (auto& c : n->components_)
                if (c->live_ && (c->wantsUpdate_ || !c->started_)) updateList_.push_back(c.get());
            for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
                if ((*it)->activeInHierarchy_ && !(*it)->destroyed_) stack.push_back(it->get());
        }
    }
    // Raw pointers are safe: a component is freed only at the end of a frame, and freeing it
    // changes the tree, so the list is rebuilt before it is read again.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        if (c->live_) {
            try {
                if (!c->started_) {
                    c->started_ = true;
                    c->Start();
                }
                if (c->live_) c->Update();
            } catch (const std::exception& e) {
                services_.log.Error(std::string("update of ") + c->gameObject().Path() +
                                    " failed: " + e.what());
            }
        }
        if (c->wantsUpdate_) updateList_[kept++] = c;
    }
    updateList_.resize(kept);
}

void Scene::AddRoutine(Component& owner, Routine routine) {
    routines_.push_back({owner, std::move(routine)});
}

void Scene::StopRoutines(const Component& owner) {
    for (auto it = routines_.begin(); it != routines_.end();) {
        if (it->owner.get() != &owner) {
            ++it;
        } else if (&*it == polling_) {
            (it++)->owner.reset();  // ends when it next waits
        } else {
            it = routines_.erase(it);
        }
    }
}

void Scene::RunRoutines() {
    // Routines started during this pass wait for the next frame.
    std::size_t count = routines_.size();
    auto it = routines_.begin();
    for (std::size_t i = 0; i < count && it != routines_.end(); ++i) {
        bool finished = true;
        if (it->owner && it->owner->live_) {
            polling_ = &*it;
            finished = it->routine.Poll();
            polling_ = nullptr;
        }
        it = (finished || !it->owner) ? routines_.erase(it) : std::next(it);
    }
}

void Scene::RegisterLayout(LayoutGroup& layout) {
    if (std::find(layouts_.begin(), layouts_.end(), &layout) == layouts_.end())
        layouts_.push_back(&layout);
}

void Scene::UnregisterLayout(LayoutGroup& layout) {
    std::erase(layouts_, &layout);
}

void Scene::ApplyLayout() {
    for (std::size_t i = 0; i < layouts_.size(); ++i) layouts_[i]->ArrangeIfChanged();
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more objects; keep going until the list stays empty.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        std::vector<std::unique_ptr<GameObject>> graveyard;
        for (GameObject* object : batch) Retire(*object);
        for (GameObject* object : batch)
            if (object->parent_ && !object->parent_->destroyed_)
                object->parent_->RemoveDestroyedChildren(graveyard);
        // Objects whose parent was destroyed in the same batch go with the parent.
    }
}

void Scene::Retire(GameObject& object) {
    if (object.retired_) return;
    object.retired_ = true;
    for (auto& c : object.components_)
        if (c->awoken_) c->OnDestroy();
    for (auto& child : object.children_) Retire(*child);
}

Vec2 Scene::CanvasToWorld(Vec2 canvas) const {
    return {(canvas.x - kCanvasSize.x / 2) / layoutPerWorld_,
            (canvas.y - kCanvasSize.y / 2) / layoutPerWorld_};
}

Vec2 Scene::WorldToCanvas(Vec2 world) const {
    return {world.x * layoutPerWorld_ + kCanvasSize.x / 2,
            world.y * layoutPerWorld_ + kCanvasSize.y / 2};
}

}  // namespace cr
