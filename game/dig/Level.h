#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/core/LevelData.h"

namespace bf {
class MeshRenderer;
class NavMeshSurface;
}  // namespace bf

namespace bf::game {

class AINavMesh;
class Bridge;
class DirtArea;
class SubmissionCheckPoint;

// One dig site: the surface around its pit, its checkpoints, its bridge to the next site, its
// navigation surfaces and its hired helpers.
class Level : public Component {
  public:
    DirtArea* dirtArea = nullptr;
    std::vector<SubmissionCheckPoint*> submissionCheckPoints;  // in a fixed order
    MeshRenderer* turfRenderer = nullptr;
    MeshRenderer* earthRenderer = nullptr;
    MaterialRef turfMaterial;   // replaced by a copy dressed for the site
    MaterialRef earthMaterial;  // likewise
    std::vector<NavMeshSurface*> myNav;  // what helpers walk on; rebuilt by BakeMesh
    GameObject* levelLeftCollider = nullptr;   // closes the left entrance until the site is unlocked
    GameObject* levelRightCollider = nullptr;  // closes the right exit until the bridge is built
    Transform* aiStartPos = nullptr;
    Transform* aiMonumentPos = nullptr;
    Transform* aiMoneyPos = nullptr;
    Transform* aiLadderPos = nullptr;
    Transform* aiLiftPos = nullptr;
    std::vector<AINavMesh*> spawnedAI;  // in spawn order
    LevelData myLevelData;              // this site's own copy
    Bridge* bridge = nullptr;
    bool dinoBoneCompleted = false;
    bool dinoLiveCompleted = false;

    // Builds the site and its pit and prepares its checkpoints.
    void Initialize(int level);
    // Starts the start-up routine: navigation rebuilt, hired helpers spawned one per second,
    // then their routes restored.
    void StartLevel();
    void SpawnAI(int index);
    void UpdateAIRoute(int botIndex, bool monumentRoute);
    void UpdateAIStats(int shopIndex);
    // Opens the way to the next site: at once when restoring a save, else after the bridge
    // has been laid.
    void UnlockBridge(bool isLoad);
    // A newly created site opens its left side.
    void BeingUnlocked();
    void BakeMesh();
    // Rebuilds the navigation ahead of StartLevel (behind the loading screen); StartLevel then
    // keeps it instead of rebuilding it in the first playable frame.
    void PrepareNavigation();
    void HideUnlockSubmission();
    void OnFinishMonument(int extraMultiplier);

    SubmissionCheckPoint* GetMonumentCheckPoint() const;
    SubmissionCheckPoint* GetEarnMoneyCheckPoint() const;
    SubmissionCheckPoint* GetIdleHelperZone() const;
    SubmissionCheckPoint* GetLevelUnlocker() const;

    int levelIndex() const { return myLevelIndex; }

    // A site that goes away with its scene leaves an empty slot in the level manager's row
    // rather than a reference to nothing.
    void OnDestroy() override;

  private:
    Routine StartUp();

    int myLevelIndex = 0;
    float waitForSecond = 1.0f;  // between two spawned helpers
    bool navigationPrepared_ = false;
    ObjectRef managerRef_;       // the level manager that built this site
};

}  // namespace bf::game
