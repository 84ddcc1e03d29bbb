#pragma once
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace bf::game {

// Plays the music and the game's sounds and follows the mute setting.
class AudioManager : public Singleton<AudioManager> {
  public:
    void Awake() override;
    // Prepares the music and sound sources.
    void Initialize();
    // Takes the saved mute setting.
    void OnLoad(const SettingsSaveData& data);
    // Starts a new game with sound on.
    void OnNewSave();
    void PlayButtonSFX();
    void PlayFullBagSFX();
    void PlayLevelUpSFX();
};

}  // namespace bf::game
