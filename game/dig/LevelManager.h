#pragma once
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace bf::game {

// Owns the dig sites and their level data, builds them and restores them from the save.
class LevelManager : public Singleton<LevelManager> {
  public:
    void Awake() override;
    // Builds the scene's dig sites and their pits.
    void Initialize();
    // Restores the unlocked dig sites from the save.
    void OnLoad(const LevelSaveData& data);
    // Sets up the first dig site of a new game.
    void OnNewSave();
    // Starts every dig site's start-up routine.
    void OnGameStart();
};

}  // namespace bf::game
