#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/DirtLevelType.h"

namespace bf::game {

class Dirt;
class DirtArea;

// One flat grid of dirt blocks inside a dig pit. Built once from the block template, then only
// rebuilt: its blocks are shown again, laid out in the grid and given new contents by type.
class DirtLevel : public Component {
  public:
    TemplateRef dirtPrefab;          // the block template
    std::vector<Dirt*> spawnedDirt;  // in grid order
    DirtArea* dirtAreaRef = nullptr;
    int dirtBroken = 0;  // since the last build
    bool active = false;
    Vec3 prefabSize{0.0f};  // the template's box collider size times its local scale
    float totalX = 0;
    float totalZ = 0;

    // Measures the block size and finds the pit.
    void Initialize();
    // Builds or rebuilds the layer: size.x columns along x, size.y rows along z.
    void Initialize(glm::ivec2 size, DirtLevelType type);
    void SetActiveLevel();
    void SetDisableLevel();
    void ClearDirtCollectibles();
    void OnCappedLevelOffSet();
    void SpawnCollectible();
    void SpawnGemCollectible();
    void SpawnGoldCollectible();
    Vec3 GetPrefabSize() const { return prefabSize; }
    // A block of the layer broke.
    void OnDirtBreak(Dirt* block);
};

}  // namespace bf::game
