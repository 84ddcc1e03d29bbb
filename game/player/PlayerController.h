#pragma once
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace bf::game {

// Moves the character with the joystick, mines, carries and pays.
class PlayerController : public Singleton<PlayerController> {
  public:
    void Awake() override;
    // Sets up the character's floating name tag.
    void Initialize();
    // Takes the saved level for the name tag.
    void OnLoad(const PlayerSaveData& data);
    // Sets the character up for a new game.
    void OnNewSave();
};

}  // namespace bf::game
