#pragma once
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace bf::game {

// The player's wallet, experience, level, carry capacity and pets.
class Player : public Singleton<Player> {
  public:
    void Awake() override;
    // Works out the experience to the next level and the carry capacity.
    void Initialize();
    // Takes the saved wallet, level and pets.
    void OnLoad(const PlayerSaveData& data);
    // One point of experience for a broken dirt block.
    void GainExp();
};

}  // namespace bf::game
