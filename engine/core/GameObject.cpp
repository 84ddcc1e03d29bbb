/*
 * Links objects and their components to the world that runs them. A change of activity or parent
 * ends in RefreshActive, which works out the effective state from the parent's, tells the world
 * about each component, then descends to the children. Component's own calls are passed on to the
 * world through its object.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace bf {

GameObject::GameObject(World* world, std::string n) : name(std::move(n)), world_(world), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current()->CreateObject(std::move(name), parent);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    // The back pointer and the ownership are in place before the world hears of the component.
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    transform_.TouchStructure();
    world_->RegisterComponent(raw);
}

void GameObject::SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    transform_.TouchStructure();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::OnParentChanged() { RefreshActive(); }

void GameObject::RefreshActive() {
    Transform* p = transform_.parent();
    bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
    // With an inactive parent, SetActive(true) changes only activeSelf_; the components are
    // activated once the parent's own refresh reaches this object.
    bool now = activeSelf_ && parentActive;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        transform_.TouchStructure();
        // Copy: callbacks may add components.
        std::vector<Component*> comps;
        comps.reserve(components_.size());
        for (auto& c : components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (now)
                world_->ActivateComponent(c);
            else
                world_->DeactivateComponent(c);
        }
        // A second pass, so that routines these components start while being deactivated are
        // stopped too.
        if (!now)
            for (Component* c : comps) world_->StopRoutinesOf(c);
    }
    // Children follow, whether or not this object changed (a re-parent may change them).
    std::vector<Transform*> kids = transform_.children();
    // Parents settle before their children, which read activeInHierarchy_ from them; the copied
    // list survives re-parenting by callbacks.
    for (Transform* k : kids) k->gameObject()->RefreshActive();
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // On an inactive object only the flag is kept, and the world is not told.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    if (e)
        gameObject_->world()->ActivateComponent(this);
    else
        gameObject_->world()->DeactivateComponent(this);
}

void Component::PauseUpdate(bool paused) {
    if (gameObject_) gameObject_->world()->PauseUpdate(this, paused);
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    return gameObject_->world()->StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle h) { gameObject_->world()->StopRoutine(h); }

void Component::StopAllCoroutines() { gameObject_->world()->StopRoutinesOf(this); }

}  // namespace bf
