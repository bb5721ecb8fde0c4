#pragma once

#include "platform/Handle.h"
#include "platform/Routine.h"

namespace cr {

class GameObject;
class RectTransform;
class Scene;
class Services;

// Base of every behaviour and widget. The engine calls the lifecycle hooks with the semantics
// of a conventional component engine: Awake once when the object is first active in the
// hierarchy, OnEnable/OnDisable whenever it becomes active or inactive (also through a parent),
// Start once before the first Update, Update once per frame while active, OnDestroy last.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    RectTransform& rect() const;
    Scene& scene() const;
    Services& services() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Starts a routine owned by this component; it ends with the component or when the
    // component is disabled.
    void StartRoutine(Routine routine);
    void StopAllRoutines();
    // co_await Wait(s): resume in the first frame at least s seconds of game time later.
    WaitCondition Wait(double seconds) const;

    Lifetime& lifetime() { return lifetime_; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() { wantsUpdate_ = false; }
    virtual void OnDestroy() {}
    // A trigger area on this object began to overlap one on `other`.
    virtual void OnTriggerEnter2D(GameObject& /*other*/) {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Physics2D;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable called, OnDisable not yet
    bool started_ = false;
    bool wantsUpdate_ = true;  // false once the base Update ran: the class has none of its own
    Lifetime lifetime_;
};

}  // namespace cr
