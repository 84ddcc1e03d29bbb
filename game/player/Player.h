#pragma once
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace bf::game {

// The player's wallet, experience, level, carry capacity and pets.
class Player : public Singleton<Player> {
  public:
    int collectibleAmt = 0;
    int playerLevel = 1;
    int maxCarryCapacity = 30;
    int collectedExp = 0;
    int expToLevel = 50;

    void Awake() override;
    // Works out the experience to the next level and the carry capacity.
    void Initialize();
    // Takes the saved wallet, level and pets.
    void OnLoad(const PlayerSaveData& data);
    // One point of experience for a broken dirt block.
    void GainExp();
    // Shows the current gold on the HUD counter.
    void UpdatePlayerGoldUI();
};

}  // namespace bf::game
