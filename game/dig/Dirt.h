#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "game/core/LevelTextureData.h"

namespace bf {
class Animator;
class Collider;
class MeshRenderer;
}  // namespace bf

namespace bf::game {

class CollectibleGold;
class DirtLevel;
class FossilCollectible;
class GemCollectible;
class PlayerController;

// One dirt block of a layer. While its layer is active, the first touch of the player or a
// helper breaks it: it plays its break animation, lets out what it holds and tells its layer.
class Dirt : public Component {
  public:
    // How long the break animation shows before the block is hidden.
    static constexpr float BREAK_HIDE_SECONDS = 0.65f;
    // Bones lie this far below the block's centre, inside it.
    static constexpr float BONE_DEPTH = 0.025f;

    DirtLevel* dirtLevelRef = nullptr;
    std::vector<MeshRenderer*> dirtMeshes;
    bool active = false;  // can be mined
    bool darkDirt = false;
    GameObject* goldVFX = nullptr;
    MaterialRef grassMat;  // replaced by a copy at initialisation
    MaterialRef dirtMat;   // replaced by a copy at initialisation
    MaterialRef gemMat;
    MaterialRef goldMat;
    std::vector<FossilCollectible*> collectiblesContained;
    std::vector<GemCollectible*> collectiblesGemContained;
    std::vector<CollectibleGold*> collectiblesGoldContained;
    int myLevelIndex = 0;
    Color notActiveColor{0.75f, 0.75f, 0.75f, 1.0f};
    PlayerController* controllerRef = nullptr;
    Animator* dirtAnimator = nullptr;
    std::string prevAnimString;
    Collider* myCollider = nullptr;
    bool isGold = false;

    void Initialize(const LevelTextureData& textures);
    void ChangeMaterial(const MaterialRef& material);
    // Shown again whole, or hidden.
    void SetActive(bool state);
    void SetAnimation(const std::string& trigger);
    // Minable (white) or not (grey, solid).
    void SetColSate(bool state);
    void ClearCollectible();
    void SpawnCollectible();
    void SpawnGem();
    void SpawnGold();
    // Lifts the bones inside to the block's height.
    void OffSetCollectible();

    void OnCollisionEnter(const Collision& collision) override;
    // What a touch by another body does (the body's object: the player, a helper or anything).
    void OnBodyContact(GameObject* other);

    bool breakPending() const { return static_cast<bool>(offDirtRoutine_); }

  private:
    Routine OffDirt();
    // Lays the look and gold effect of a type and empties the block.
    void Prepare(const MaterialRef& material, bool gold);

    RoutineHandle offDirtRoutine_;
};

}  // namespace bf::game
