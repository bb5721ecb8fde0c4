#pragma once

#include <vector>

#include "platform/Math.h"

namespace cr {

class GameObject;
class Scene;

// One live object met on a walk of the scene, with where it is on the canvas.
struct WalkNode {
    GameObject& object;
    Affine toCanvas;  // the object's local space (origin at its pivot) to the canvas
    Rect local;       // its rectangle in local space
    Rect bounds;      // the canvas box around the rectangle, turned as the object is
    Rect clip;        // what the scroll views around it leave visible, in canvas units

    // Touching counts, so an object of no size on the viewport's edge is still met.
    bool Visible() const {
        return bounds.x <= clip.x + clip.w && clip.x <= bounds.x + bounds.w &&
               bounds.y <= clip.y + clip.h && clip.y <= bounds.y + bounds.h;
    }
};

class SceneVisitor {
public:
    virtual ~SceneVisitor() = default;
    // Called parent first; false skips the object's children.
    virtual bool Enter(const WalkNode& node) = 0;
    virtual void Leave(const WalkNode& /*node*/) {}
    // An item of a list just outside the view, neither drawn nor laid out: what it will show
    // when it scrolls in can be got ready.
    virtual void Near(GameObject& /*item*/) {}
};

// Visits the active objects of the scene in drawing order (tree order, parent before its
// children). A scroll view clips its subtree to its own rectangle, and the items of its content
// that lie wholly outside that rectangle are skipped with their subtrees. When a grid or column
// layout arranges the content, its items run top to bottom, so the walk finds the first one in
// view by bisection and stops after the last: a list of thousands costs only what shows. The
// few items on either side of those in view are told to the visitor as near.
class SceneWalk {
public:
    // Returns how many objects the walk placed on the canvas (visited or culled).
    static long Run(Scene& scene, SceneVisitor& visitor, Rect clip);
    // Visits `object` (of `size`) and its subtree as if the object's local space mapped to the
    // canvas by `toCanvas`, clipped to `clip`.
    static long RunFrom(GameObject& object, const Affine& toCanvas, Vec2 size, Rect clip,
                        SceneVisitor& visitor);

private:
    struct Frame {
        const Affine& toCanvas;
        Vec2 size, pivot;
        Rect clip;
    };
    explicit SceneWalk(SceneVisitor& visitor) : visitor_(visitor) {}
    void Visit(GameObject& object, const Frame& parent, bool cull);
    void VisitAt(GameObject& object, const Affine& toCanvas, Vec2 size, Rect clip, bool cull);
    void VisitListed(GameObject& content, const Frame& frame);
    Rect BoundsIn(const GameObject& child, const Frame& parent);

    SceneVisitor& visitor_;
    std::vector<const GameObject*> contents_;  // contents of the scroll views on the current path
    long placed_ = 0;
};

Rect Intersect(const Rect& a, const Rect& b);
// The canvas box around `local` mapped by `m`.
Rect BoundsOf(const Affine& m, const Rect& local);

}  // namespace cr
