#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Routine.h"

namespace bf {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Behaviour attached to a GameObject. The engine calls, in this order of a life:
// Awake (at creation, or at first activation), OnEnable, Start (before the first Update),
// Update and LateUpdate every frame while active and enabled, OnDisable, OnDestroy.
class Component {
  public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    // Defined inline with GameObject (engine/core/GameObject.h): the frame's loops call them.
    inline Transform* transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Stops or resumes the frame's Update calls for a component with nothing to do for a while
    // (a bone lying in the pit until it is sent flying), so the frame does not visit it. Resumed,
    // it is called again in its place in the frame's order: this very frame when that place is
    // still to come. Other calls (Start, LateUpdate, events) are not affected.
    void PauseUpdate(bool paused);
    bool updatePaused() const { return updatePaused_; }
    inline bool isActiveAndEnabled() const;
    // True once Destroy was called on the component or its object.
    inline bool destroyed() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Timed routines. A routine started while the object is inactive does not run.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks: `other` is the collider of the other object.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    // Animation events raised by an Animator on the same object.
    virtual void OnAnimationEvent(std::string_view /*name*/) {}
    // Application focus gained or lost.
    virtual void OnApplicationFocus(bool /*focus*/) {}

  private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyed_ = false;
    // Whether the type has an Update or a LateUpdate of its own: only those are called each
    // frame (set by AddComponent from the type; true when it cannot tell).
    bool updates_ = true;
    bool lateUpdates_ = true;
    bool queuedStart_ = false;  // in the world's list of components waiting for Start
    bool updatePaused_ = false;  // left out of the world's list of components to update
    uint64_t order_ = 0;        // registration order: the order of the frame's calls
};

}  // namespace bf
