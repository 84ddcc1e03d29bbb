#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace bf {
class Image;
class MeshRenderer;
class NavMeshSurface;
class Text;
}  // namespace bf

namespace bf::game {

class DirtLevel;
class Ladder;
class Level;
class Lift;
class Portal;

// A dig site's pit: a short stack of dirt layers of which only the top one can be mined. A
// finished layer drops to the bottom of the stack and is filled again, so the pit looks
// bottomless while holding only a few layers. The pit keeps the ladder, lift and portal at its
// depth, switches its frame once digging has begun, turns the lift on at depth 100 and the
// portal at 1000, shows the depth and saves it.
class DirtArea : public Component {
  public:
    // The depth the lift and the portal come on at.
    static constexpr int LIFT_DEPTH = 100;
    static constexpr int PORTAL_DEPTH = 1000;
    // Heights inside the pit are in the pit's own units; the world moves by a hundredth of them.
    static constexpr float WORLD_PER_PIT_UNIT = 0.01f;
    // Seconds the flash takes to fade when a new layer becomes the active one.
    static constexpr float FLASH_SECONDS = 0.5f;
    // Thickness of the helpers' walking surface on the active layer.
    static constexpr float NAV_THICKNESS = 0.1f;

    glm::ivec2 size{8, 8};  // blocks along x (x) and along z (y)
    std::vector<DirtLevel*> dirtLevels;
    Ladder* ladder = nullptr;
    Lift* lift = nullptr;
    NavMeshSurface* navMesh = nullptr;  // the helpers' surface on the active layer
    GameObject* fullFrame = nullptr;    // before the first layer is dug
    GameObject* cutOffFrame = nullptr;  // after
    GameObject* fullBarrier = nullptr;
    GameObject* cutOffBarrier = nullptr;
    MeshRenderer* topFrame = nullptr;   // cover shown until digging begins
    MeshRenderer* frontWall = nullptr;  // goes down one layer per layer dug
    MaterialRef lightTopFrameMat;
    MaterialRef darkTopFrameMat;
    Text* depthText = nullptr;
    GameObject* sideColliders = nullptr;
    GameObject* ladderItems = nullptr;
    GameObject* frontRightCollider = nullptr;  // gives way to the lift
    bool isLiftOn = false;
    GameObject* liftGO = nullptr;
    bool isPortalOn = false;
    Portal* dirtAreaPortal = nullptr;
    Image* nextLevelFlashIMG = nullptr;
    Level* myLevelRef = nullptr;
    DirtLevel* currentActiveDirtLevel = nullptr;
    int lowerCurrentLevel = 0;     // stack position counter that places the layers
    int upperCurrentLevel = 0;     // the depth: layers dug out (saved)
    int playerDuggedLevelAmt = 0;  // layers the player finished since the last gold layer
    int myLevelIndex = 0;
    float yOffset = 0;  // height of one layer, in pit units
    int levelCap = 1000;
    std::string depthStringFormat = "Depth {0}";

    // Builds the pit for its site.
    void Initialize(Level* level, int levelIndex);
    // Makes the first layer active, or recycles the finished one and activates the next.
    void SetNewActiveDirtLevel();
    // The active layer lost its last block.
    void OnDirtLevelFinish();
    // Restores a saved depth.
    void SetDirtLevel(int level);
    void UpdateDepthText();
    // The pit switches to its dug look.
    void OnNotLevelOne();
    // The front wall alternates light and dark with the depth.
    void SetWallMat();
    void TurnOnLift();
    void TurnOnPortal();
    // The new-layer flash on its own.
    void FlashDirtLevel();

    // Trigger height of the ladder and lift bottoms and of the portal: a world distance below
    // the pit's top.
    float TriggerDepth() const;

  private:
    Routine FinishAfterFrame();
    Routine RebuildNavAfterFrame();
    void RebuildNavigation();
    void PlaceDepthFollowers();
    // The layer that follows the active one: the nearest one below it.
    DirtLevel* NextDirtLevel() const;
    // The recycle at the depth cap; the local height the finished layer goes to.
    float CycleStackInPlace(DirtLevel* finished, DirtLevel* next);
    void SetLocalHeight(Transform* t, float y);
};

}  // namespace bf::game
