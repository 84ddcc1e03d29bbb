#include "game/services/AudioManager.h"

namespace bf::game {

void AudioManager::Awake() {
    RegisterSingleton();
}

void AudioManager::Initialize() {
    // Stub: the behaviour arrives with this manager's own work.
}

void AudioManager::OnLoad(const SettingsSaveData&) {
    // Stub: the behaviour arrives with this manager's own work.
}

void AudioManager::OnNewSave() {
    // Stub: the behaviour arrives with this manager's own work.
}

void AudioManager::PlayButtonSFX() {}
void AudioManager::PlayFullBagSFX() {}
void AudioManager::PlayLevelUpSFX() {}

}  // namespace bf::game
