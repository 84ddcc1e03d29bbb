#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace bf {

class World;

// A named node of the scene with a transform and components. Created through
// World (or GameObject::Create), owned by the world, destroyed at the end of
// the frame of Destroy.
class GameObject {
  public:
    std::string name;
    std::string tag = "Untagged";

    GameObject(World* world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Creates an object in the current world.
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    World* world() const { return world_; }
    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }
    bool persistent() const { return persistent_; }
    bool CompareTag(std::string_view t) const { return tag == t; }
    // The object's physics layer (engine/physics/Layers.h). A change counts as a change of the
    // object's structure (Transform::structureStamp), which is how the physics world hears it.
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Whether a component with trigger callbacks of its own was ever added to it (it stays set).
    bool hearsTriggers() const { return hearsTriggers_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        // A type that declares no Update (nor does a base between it and Component)
        // has nothing to do each frame and stays off the world's update lists.
        raw->updates_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        raw->lateUpdates_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        // So does a type with trigger callbacks of its own make the object one that hears
        // trigger events (the physics world only looks for trigger overlaps someone hears).
        using OnTrigger = void (Component::*)(Collider&);
        if (!std::is_same_v<decltype(&T::OnTriggerEnter), OnTrigger> ||
            !std::is_same_v<decltype(&T::OnTriggerStay), OnTrigger> ||
            !std::is_same_v<decltype(&T::OnTriggerExit), OnTrigger>)
            hearsTriggers_ = true;
        AttachComponent(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_) {
                // A final type is matched by its exact type, far cheaper than a cast.
                if constexpr (std::is_final_v<T>) {
                    if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
                } else if (auto* t = dynamic_cast<T*>(c.get())) {
                    return t;
                }
            }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Depth first, this object included.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    friend class Transform;
    friend class Component;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* c : transform_.children()) c->gameObject()->CollectInChildren(out, includeInactive);
    }
    void AttachComponent(std::unique_ptr<Component> c);
    void OnParentChanged();
    void RefreshActive();  // recomputes activeInHierarchy for this subtree and
                           // sends enable events

    World* world_;
    int layer_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    bool hearsTriggers_ = false;
    // Expires when the object is freed; ObjectRef watches it.
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
    friend class ObjectRef;
};

// A reference to an object that knows when the object is gone: get() is null
// once the object has been destroyed (from the call to Destroy on) or freed.
// For components that follow objects they do not own.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(GameObject* go) : ptr_(go), life_(go ? go->life_ : nullptr) {}  // NOLINT: implicit on purpose
    GameObject* get() const { return (!life_.expired() && !ptr_->destroyed()) ? ptr_ : nullptr; }
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    GameObject* ptr_ = nullptr;
    std::weak_ptr<const int> life_;
};

// A template ("prefab") is a function that builds a subtree under the given
// parent and returns its root. Instantiating one calls it.
using Template = std::function<GameObject*(Transform* parent)>;
// A shared reference to a template, the way records and components name the
// models they build: copies of a record point at the same template.
using TemplateRef = std::shared_ptr<const Template>;

inline Transform* Component::transform() const { return gameObject_->transform(); }
inline bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}
inline bool Component::destroyed() const { return destroyed_ || (gameObject_ && gameObject_->destroyed()); }

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace bf
