#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace bf::game {

// The managers' singleton rule: the first live copy becomes the instance and survives scene
// loads; a later copy destroys its whole object at creation and does nothing else. Call
// RegisterSingleton() first thing in Awake and return when it says false.
template <class T>
class Singleton : public Component {
public:
    static T* instance() { return instance_; }

protected:
    bool RegisterSingleton() {
        if (instance_ && instance_ != this && !instance_->destroyed()) {
            World::Current()->Destroy(gameObject());
            return false;
        }
        instance_ = static_cast<T*>(this);
        World* w = gameObject()->world();
        w->DontDestroyOnLoad(gameObject());
        // The instance lives until the application ends; a world's end stands for that.
        w->AtTeardown([] { instance_ = nullptr; });
        return true;
    }

private:
    static inline T* instance_ = nullptr;
};

}  // namespace bf::game
