#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/RectTransform.h"

namespace cr {

class Scene;

// A named node of the scene. The parent owns its children; destroyed children stay in the list
// until the end of the frame (so loops over children stay valid) but are skipped everywhere.
class GameObject {
public:
    GameObject(std::string name, Scene& scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Live children in order, skipping destroyed ones; safe while children are added or destroyed.
    class ChildRange;

    GameObject& AddChild(std::string name);
    // Moves this object under `parent` as its last child, keeping its local layout values; under
    // its own parent that brings it to the front.
    void SetParent(GameObject& parent);
    // Walks names from this object: Find("Center/MiniGamesCraft"). Only live objects match.
    GameObject* Find(std::string_view path) const;
    GameObject* FindChild(std::string_view name) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    // This object and its descendants in tree order; includes inactive ones.
    template <class T>
    T* GetComponentInChildren() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren() const;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    ChildRange children() const;
    std::size_t childCount() const;
    GameObject* GetChild(std::size_t index) const;
    // Slash-joined names from the scene root, starting with '/'.
    std::string Path() const;

    RectTransform& rect() { return rect_; }
    const RectTransform& rect() const { return rect_; }
    Scene& scene() const { return scene_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Lifetime& lifetime() { return lifetime_; }
    // Bumped whenever the list of children changes; layouts use it to know when to re-run.
    unsigned childrenVersion() const { return childrenVersion_; }

private:
    friend class Scene;
    void Attach(Component& component);
    void RefreshActivity();
    void DisableTree();
    void EnableTree();
    void MarkDestroyed();
    void RemoveDestroyedChildren(std::vector<std::unique_ptr<GameObject>>& graveyard);

    std::string name_;
    std::string tag_;
    Scene& scene_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform rect_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool retired_ = false;  // OnDestroy delivered
    unsigned childrenVersion_ = 0;
    Lifetime lifetime_;
};

class GameObject::ChildRange {
public:
    class Iterator {
    public:
        Iterator(const GameObject* parent, std::size_t index) : parent_(parent), index_(index) {
            Skip();
        }
        GameObject& operator*() const { return *parent_->children_[index_]; }
        GameObject* operator->() const { return parent_->children_[index_].get(); }
        Iterator& operator++() {
            ++index_;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& o) const { return index_ == o.index_; }

    private:
        // End is re-read on every step, so children added during the loop are visited too.
        void Skip() {
            while (index_ < parent_->children_.size() && parent_->children_[index_]->destroyed_)
                ++index_;
            if (index_ > parent_->children_.size()) index_ = parent_->children_.size();
        }
        const GameObject* parent_;
        std::size_t index_;
    };
    explicit ChildRange(const GameObject* parent) : parent_(parent) {}
    Iterator begin() const { return {parent_, 0}; }
    Iterator end() const { return {parent_, parent_->children_.size()}; }

private:
    const GameObject* parent_;
};

inline GameObject::ChildRange GameObject::children() const {
    return ChildRange(this);
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    components_.push_back(std::move(component));
    Attach(ref);
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children())
        if (auto* t = child.GetComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren() const {
    std::vector<T*> found;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    for (auto& child : children()) {
        auto more = child.GetComponentsInChildren<T>();
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace cr
