#pragma once
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/BridgeDirection.h"
#include "game/core/LevelData.h"
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace bf::game {

class Level;
class DirtArea;

// Owns the row of dig sites, the index of the site the player is on, the spawn-chance table
// that decides what dirt blocks hold, and the tuning values the player and pets read.
class LevelManager : public Singleton<LevelManager> {
  public:
    std::vector<Level*> activeLevelArea;  // index = site index; only grows
    int currentLevel = 0;                 // the site the player is on; bridge crossings move it
    TemplateRef levelPrefab;              // further sites are built from it
    bool onBridge = false;
    BridgeDirection bridgeEnteredFrom = BridgeDirection::LEFT;
    int levelCap = 4;
    int playerBaseCarryCapacity = 30;
    int playerIncrementValueCarryCap = 3;
    int playerBaseExpValue = 50;
    int playerIncrementExpValue = 5;
    std::vector<LevelData> levelDatas;  // master record per site
    float collectibleChancePercent = 50;
    float spawnTwoCollectibleChancePercent = 25;
    float spawnThreeCollectibleChancePercent = 10;
    int levelToStartGem = 10;
    int everyXLevelToTrigger = 2;
    float chanceToTriggerGemPercent = 25;
    // Depth from which a layer the character finished may come back as a gem layer (when the
    // gold roll left it a fossil layer and `RollGemLevel()` hits). Gems pay for pet rolls, so the
    // game scene sets it low enough for a first roll to come within the first dozen layers.
    int gemLayerStartDepth = 5;
    float collectibleGemChancePercent = 50;
    float spawnTwoGemCollectibleChancePercent = 25;
    float chanceToTriggerGoldPercent = 25;
    float collectibleGoldChancePercent = 50;
    float spawnTwoGoldCollectibleChancePercent = 25;
    float spawnThreeGoldCollectibleChancePercent = 10;
    int petBaseCost = 10;
    float petIncrementalCost = 2.5f;
    float maxPercentage = 100;
    float levelBetweenOffset = 64.5f;
    // Where the rolls take their values from; the world's generator when empty.
    std::function<float()> rollValue;

    void Awake() override;
    // Converts the spawn-chance table, hands each site of the scene its level data and builds it.
    void Initialize();
    // Restores the unlocked dig sites from the save.
    void OnLoad(const LevelSaveData& data);
    // Restores site `index` (0 first, then each after the one before it): builds it when it is
    // not standing yet and hands it its part of the save.
    void OnLoadSite(const LevelSaveData& data, int index);
    // Sets up the first dig site of a new game.
    void OnNewSave();
    // Starts every dig site's start-up routine.
    void OnGameStart();

    // Each roll draws one uniform value in [0, 1], both ends included.
    bool RollCollectibleSpawnChance();
    int RollCollectibleFossilSpawnAmt();
    bool RollCollectibleGemSpawnChance();
    int RollCollectibleGemSpawnAmt();
    bool RollCollectibleGoldSpawnChance();
    int RollCollectibleGoldSpawnAmt();
    bool RollGoldLevel();
    bool RollGemLevel();

    // The site the player is on; nothing if currentLevel points past the sites.
    Level* GetCurrentLevel() const;
    DirtArea* GetCurrentDirtArea() const;
    // Gives site `index` its own copy of `data`.
    void SetLevelData(int index, const LevelData* data);

    // Builds the next dig site after its unlock was paid.
    void UnlockNewLevel();
    // Builds the next dig site while a save is restored.
    void LoadNewLevel();
    // A bridge pass point reports the player.
    void OnEnterBridgePoint(BridgeDirection dir);

  private:
    float Roll();
    // Builds site n from the template, places it and gives it its data (shared by unlock and load).
    Level* CreateLevel(int n);

    float collectibleChanceFloat = 0.5f;
    float collectibleGemChanceFloat = 0.5f;
    float collectibleGoldChanceFloat = 0.5f;
    float chanceToTriggerGemFloat = 0.25f;
    float chanceToTriggerGoldFloat = 0.25f;
    float spawnTwoCollectibleChanceFloat = 0.75f;
    float spawnThreeCollectibleChanceFloat = 0.9f;
    float spawnTwoGemCollectibleChanceFloat = 0.75f;
    float spawnTwoGoldCollectibleChanceFloat = 0.75f;
    float spawnThreeGoldCollectibleChanceFloat = 0.9f;
};

}  // namespace bf::game
