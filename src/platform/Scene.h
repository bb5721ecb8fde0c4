#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/Template.h"

namespace cr {

class LayoutGroup;
class Services;

// The one scene: a tree of objects under an invisible root that spans the 1080 × 1920 canvas,
// and the frame loop that drives it.
class Scene {
public:
    static constexpr Vec2 kCanvasSize{1080, 1920};

    explicit Scene(Services& services);
    ~Scene();

    GameObject& root() { return *root_; }
    // "/Canvas/Center" or "Canvas/Center": walks names from the root; live objects only.
    GameObject* Find(std::string_view path) const;

    // Builds a copy of `t` as the last child of `parent`, at the parent's position with no
    // rotation; its components get Awake and OnEnable before this returns.
    GameObject& Instantiate(const Template& t, GameObject& parent);
    // Takes the object out of play now; frees it at the end of the frame.
    void Destroy(GameObject& object);

    // One frame without drawing: main-thread queue, updates, routines, layout, triggers,
    // end-of-frame destroys.
    void Tick(double deltaTime);
    // Positions the children of every layout group whose children changed. Part of Tick; the
    // back ends call it before hit tests too.
    void ApplyLayout();
    void FlushDestroyed();

    Services& services() { return services_; }
    Physics2D& physics() { return physics_; }
    void RegisterLayout(LayoutGroup& layout);
    void UnregisterLayout(LayoutGroup& layout);

    // Layout units per world unit; world x = 0 is the horizontal centre of the canvas.
    float layoutUnitsPerWorldUnit() const { return layoutPerWorld_; }
    void SetLayoutUnitsPerWorldUnit(float scale) { layoutPerWorld_ = scale; }
    Vec2 CanvasToWorld(Vec2 canvas) const;
    Vec2 WorldToCanvas(Vec2 world) const;

private:
    friend class Component;
    friend class GameObject;
    void AddRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    void RunUpdates();
    // Any change of which components run: objects added, moved, shown, hidden or destroyed,
    // components added, enabled or disabled. The update list is rebuilt only after one.
    void TreeChanged() { ++treeVersion_; }
    void RunRoutines();
    void Retire(GameObject& object);

    struct Running {
        Ref<Component> owner;
        Routine routine;
    };

    Services& services_;
    std::unique_ptr<GameObject> root_;
    std::unique_ptr<GameObject> staging_;  // inactive holder where templates are built
    std::list<Running> routines_;
    const Running* polling_ = nullptr;  // the routine being resumed right now
    std::vector<LayoutGroup*> layouts_;
    std::vector<GameObject*> pendingDestroy_;
    // Live components in tree order that may still want Update, kept while the tree is unchanged.
    std::vector<Component*> updateList_;
    std::uint64_t treeVersion_ = 1, updateListVersion_ = 0;
    Physics2D physics_;
    float layoutPerWorld_ = 100;
};

}  // namespace cr
