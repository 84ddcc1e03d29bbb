#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace bf::game {

// The managers' singleton rule: the first live copy becomes the instance and survives scene
// loads; a later copy destroys its whole object at creation and does nothing else. `slot` is
// the manager's static instance. Returns false for a copy that removed itself.
template <class T>
bool ClaimSingleton(T*& slot, T* self) {
    if (slot && slot != self && !slot->destroyed()) {
        self->gameObject()->world()->Destroy(self->gameObject());
        return false;
    }
    slot = self;
    World* w = self->gameObject()->world();
    w->DontDestroyOnLoad(self->gameObject());
    // The instance lives until the application ends; a world's end stands for that.
    w->AtTeardown([&slot] { slot = nullptr; });
    return true;
}

// Base of the managers that expose their instance through instance(). Call RegisterSingleton()
// first thing in Awake and return when it says false.
template <class T>
class Singleton : public Component {
  public:
    static T* instance() { return instance_; }

  protected:
    bool RegisterSingleton() { return ClaimSingleton(instance_, static_cast<T*>(this)); }

  private:
    static inline T* instance_ = nullptr;
};

}  // namespace bf::game
