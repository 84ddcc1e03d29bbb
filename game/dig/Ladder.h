#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace bf {
class MeshRenderer;
}

namespace bf::game {

class LadderTrigger;

// The pit's ladder: a trigger at the top and one at the pit bottom, which the pit keeps at its
// depth, and a volume at the top rung.
class Ladder : public Component {
  public:
    GameObject* ladderHolder = nullptr;
    MeshRenderer* ladderMesh = nullptr;
    GameObject* topOfLadder = nullptr;
    LadderTrigger* upTrigger = nullptr;
    LadderTrigger* downTrigger = nullptr;  // at the pit bottom
    MaterialRef ladderMaterial;

    // Takes the mesh's material and readies both triggers.
    void Initialize();
    // Puts the bottom trigger at world height -y.
    void OffSetBottomLiftTrigger(float y);
};

}  // namespace bf::game
