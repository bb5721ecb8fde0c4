/*
 * Keeps the scene tree: ownership of children, lookup by name, and the activity state that decides
 * when components get their callbacks. SetActive and SetParent change a flag or a link and then
 * call RefreshActivity, which runs EnableTree or DisableTree only if the effective state changed.
 * Destruction takes two steps: MarkDestroyed flags a subtree and empties its handles, and
 * RemoveDestroyedChildren later moves the objects out of their parent's list.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Scene.h"

namespace cr {
namespace {

// The objects of `top`'s subtree whose activity follows `top` (preorder): those whose own
// flags and parents' flags up to `top` are set.
void CollectFollowers(GameObject& top, std::vector<GameObject*>& out) {
    // Taken without checking its own flag, because SetActive has already cleared that flag when
    // DisableTree collects the subtree.
    out.push_back(&top);
    for (auto& child : top.children())
        if (child.activeSelf()) CollectFollowers(child, out);
}

}  // namespace

GameObject::GameObject(std::string name, Scene& scene)
    : name_(std::move(name)), scene_(scene), rect_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::AddChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name), scene_);
    child->parent_ = this;
    // Copied directly, since a new child has its own flag set and no components that would need
    // callbacks.
    child->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(child));
    ++childrenVersion_;
    scene_.TreeChanged();
    return *children_.back();
}

void GameObject::SetParent(GameObject& parent) {
    if (!parent_ || destroyed_) return;
    for (auto* p = &parent; p; p = p->parent_)
        if (p == this) return;  // never under itself
    auto& siblings = parent_->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    // Ownership is taken out first; erasing the slot while it still held the pointer would delete
    // this object. Under the same parent, moving A in A, B, C gives B, C, A.
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    ++parent_->childrenVersion_;
    parent_ = &parent;
    parent.children_.push_back(std::move(self));
    ++parent.childrenVersion_;
    scene_.TreeChanged();
    // Must follow the relinking, because it reads the new parent's state; callbacks run only if
    // the move changed this object's activity.
    RefreshActivity();
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto& child : children())
        if (child.name_ == name) return &child;
    return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        auto name = path.substr(0, slash);
        // Empty parts are skipped, so a leading or doubled slash does no harm and a result of
        // Path() can be passed to the root's Find. An empty path yields this object itself.
        if (!name.empty()) at = at->FindChild(name);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    RefreshActivity();
}

std::size_t GameObject::childCount() const {
    return static_cast<std::size_t>(
        std::count_if(children_.begin(), children_.end(), [](auto& c) { return !c->destroyed_; }));
}

GameObject* GameObject::GetChild(std::size_t index) const {
    // Counts down over live children only: with A, a destroyed B and C, index 1 returns C.
    for (auto& child : children())
        if (index-- == 0) return &child;
    return nullptr;
}

std::string GameObject::Path() const {
    if (!parent_) return "";
    return parent_->Path() + "/" + name_;
}

void GameObject::Attach(Component& component) {
    component.owner_ = this;
    scene_.TreeChanged();
    // Awake is left to EnableTree, which runs it when the object first becomes active.
    if (!activeInHierarchy_) return;
    component.awoken_ = true;
    component.Awake();
    // Checked again because Awake may have hidden the object, disabled the component, or already
    // brought it live by toggling the object.
    if (activeInHierarchy_ && component.enabled_ && !component.live_) {
        component.live_ = true;
        component.OnEnable();
    }
}

void GameObject::RefreshActivity() {
    // Without a parent the result is false, so this method never switches a parentless object on.
    bool should = activeSelf_ && !destroyed_ && (parent_ ? parent_->activeInHierarchy_ : false);
    if (should == activeInHierarchy_) return;
    if (should)
        EnableTree();
    else
        DisableTree();
}

// Parents before children. The flags of the whole subtree are set first, so a callback sees a
// consistent tree; each object is re-checked before its calls, since a callback may hide it.
void GameObject::EnableTree() {
    // A snapshot, so callbacks may change the child lists during the loops. Children they add take
    // their activity from AddChild and need no visit here.
    std::vector<GameObject*> nodes;
    CollectFollowers(*this, nodes);
    scene_.TreeChanged();
    for (auto* n : nodes) n->activeInHierarchy_ = true;
    for (auto* n : nodes) {
        // The size is read again each round, since a callback may add components. Attach has then
        // already run their callbacks, and the awoken_ and live_ flags prevent a second call.
        for (std::size_t i = 0; i < n->components_.size(); ++i) {
            if (!n->activeInHierarchy_ || n->destroyed_) break;
            Component& c = *n->components_[i];
            if (!c.awoken_) {
                c.awoken_ = true;
                c.Awake();
            }
            if (n->activeInHierarchy_ && c.enabled_ && !c.live_) {
                c.live_ = true;
                c.OnEnable();
            }
        }
    }
}

// Children before parents, mirroring EnableTree.
void GameObject::DisableTree() {
    std::vector<GameObject*> nodes;
    CollectFollowers(*this, nodes);
    // Drops objects that are already inactive, so the check for being shown again below stays
    // meaningful.
    std::erase_if(nodes, [](GameObject* n) { return !n->activeInHierarchy_; });
    scene_.TreeChanged();
    for (auto* n : nodes) n->activeInHierarchy_ = false;
    // Reversed preorder puts descendants first: a parent A with children B and C is handled as C,
    // B, A, and components also run last to first.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        GameObject* n = *it;
        for (std::size_t i = n->components_.size(); i-- > 0;) {
            if (n->activeInHierarchy_) break;  // shown again by a callback
            Component& c = *n->components_[i];
            if (!c.live_) continue;
            c.live_ = false;
            scene_.StopRoutines(c);
            c.OnDisable();
        }
    }
}

void GameObject::MarkDestroyed() {
    destroyed_ = true;
    scene_.TreeChanged();
    // Handles read empty from here on, while the memory stays valid for loops still holding plain
    // pointers.
    lifetime_.End();
    for (auto& c : components_) c->lifetime_.End();
    for (auto& child : children_)
        if (!child->destroyed_) child->MarkDestroyed();
}

void GameObject::RemoveDestroyedChildren(std::vector<std::unique_ptr<GameObject>>& graveyard) {
    // Keeps the live children in order. The destroyed ones go to the caller's list, so their
    // destructors run when the caller clears it and not in the middle of this change.
    auto it = std::stable_partition(children_.begin(), children_.end(),
                                    [](auto& c) { return !c->destroyed_; });
    if (it == children_.end()) return;
    scene_.TreeChanged();
    std::move(it, children_.end(), std::back_inserter(graveyard));
    children_.erase(it, children_.end());
}

}  // namespace cr
