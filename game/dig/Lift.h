#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace bf {
class MeshRenderer;
}

namespace bf::game {

class LiftCarrier;
class LiftTrigger;

// The pit's lift, switched on at depth 100: platforms that carry riders between the pit bottom,
// whose trigger the pit keeps at its depth, and the top landing.
class Lift : public Component {
  public:
    GameObject* liftHolder = nullptr;
    MeshRenderer* liftMesh = nullptr;
    Transform* liftExit = nullptr;  // where riders step off
    Transform* topOfLift = nullptr;
    LiftTrigger* bottomLiftTrigger = nullptr;
    std::vector<LiftCarrier*> liftCarriers;
    MaterialRef liftMaterial;

    // Takes the mesh's material.
    void Initialize();
    // Puts the bottom trigger at world height -y.
    void OffSetBottomLiftTrigger(float y);
    // The first free platform, now taken; nothing when every one is in use.
    LiftCarrier* GetUnusedPlatform();
};

}  // namespace bf::game
