#include "game/core/SaveManager.h"

#include "game/core/GameManager.h"
#include "game/dig/LevelManager.h"
#include "game/player/PlayerController.h"
#include "game/services/AudioManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/UIManager.h"

namespace bf::game {

void SaveManager::Awake() {
    RegisterSingleton();
}

void SaveManager::Initialize() {}

void SaveManager::SaveNewUnlockedLevel() {
    // Stub: the behaviour arrives with this manager's own work.
}

void SaveManager::SaveDirtAreaLevel(int, int) {
    // Stub: the behaviour arrives with this manager's own work.
}

void SaveManager::LoadingSequence() {
    StartCoroutine(Loading());
}

// Stub: every start plays the first-start branch without touching the file; reading and
// writing the save arrive with the save manager's own work.
Routine SaveManager::Loading() {
    if (UIManager* ui = UIManager::instance()) ui->ToggleLoadingScren(true);
    if (LevelManager* level = LevelManager::instance()) level->OnNewSave();
    if (PlayerController* pc = PlayerController::instance()) pc->OnNewSave();
    if (TutorialManager* tutorial = TutorialManager::instance()) {
        tutorial->tutorialCompleted = false;
        tutorial->DoStep1();
    }
    if (AudioManager* audio = AudioManager::instance()) audio->OnNewSave();
    co_await WaitSeconds(LOADING_SECONDS);
    if (UIManager* ui = UIManager::instance()) ui->ToggleLoadingScren(false);
    if (GameManager* gm = GameManager::instance()) gm->OnLoadComplete();
}

}  // namespace bf::game
