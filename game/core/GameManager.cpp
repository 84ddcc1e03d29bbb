/*
 * Brings the game up in a fixed sequence and later releases the dig sites. Start runs RunStartup
 * on the registered instance; engine settings come first, then the managers, then the save
 * manager's loading sequence. Each stage passes through a Step overload, which numbers, records
 * and logs it. OnLoadComplete is a separate entry point, called from outside once loading has
 * ended.
 */
#include "game/core/GameManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tweens.h"
#include "game/core/SaveManager.h"
#include "game/dig/LevelManager.h"
#include "game/helpers/AIManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppReviewManager.h"
#include "game/services/AudioManager.h"
#include "game/services/PushNotificationManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/UIManager.h"

namespace bf::game {

void GameManager::Awake() {
    RegisterSingleton();
}

void GameManager::Start() {
    // A second GameManager in the scene stops here, so the managers are not initialised twice.
    if (instance() != this) return;
    RunStartup();
}

void GameManager::Step(const char* what) {
    // Appended before logging, so the list's size is already this step's number, counted from 1.
    startupSteps_.emplace_back(what);
    Log::Info("start-up {}/{}: {}", startupSteps_.size(), STARTUP_STEP_COUNT, what);
}

// A skipped step is still recorded, which keeps the numbering steady: without an AudioManager,
// step 14 is logged as an error and UIManager still reports 15/17.
template <class M, class F>
void GameManager::Step(M* manager, const char* what, F&& call) {
    if (!manager) {
        // The game scene must hold every manager; going on keeps the rest of the start-up.
        startupSteps_.emplace_back(what);
        Log::Error("start-up {}/{}: {} skipped, its manager is missing from the game scene",
                   startupSteps_.size(), STARTUP_STEP_COUNT, what);
        return;
    }
    Step(what);
    call(*manager);
}

void GameManager::RunStartup() {
    Application::vSyncCount = 0;
    Step("vSyncCount 0");
    Application::targetFrameRate = targetFrameRate;
    Step("targetFrameRate");
    // A standard exception from haptics is contained here. The step below is recorded either way,
    // so its entry means that the start was tried, not that it succeeded.
    try {
        Haptics::Instance().Initialize();
    } catch (const std::exception& e) {
        Log::Error("haptics could not start ({}); the game goes on without vibration", e.what());
    }
    Step("Haptics.Initialize");
    gameObject()->world()->Get<Tweens>().SetCapacities(TWEEN_CAPACITY, SEQUENCE_CAPACITY);
    Step("Tweens capacity 500/50");

    Step(Player::instance(), "Player.Initialize", [](Player& m) { m.Initialize(); });
    Step(PlayerController::instance(), "PlayerController.Initialize",
         [](PlayerController& m) { m.Initialize(); });
    Step(LevelManager::instance(), "LevelManager.Initialize", [](LevelManager& m) { m.Initialize(); });
    Step(TutorialManager::instance(), "TutorialManager.Initialize",
         [](TutorialManager& m) { m.Initialize(); });
    Step(AIManager::instance(), "AIManager.Initialize", [](AIManager& m) { m.Initialize(); });
    Step(SaveManager::instance(), "SaveManager.Initialize", [](SaveManager& m) { m.Initialize(); });
    Step(AdsManager::instance(), "AdsManager.Initialize", [](AdsManager& m) { m.Initialize(); });
    Step(AnalyticsManager::instance(), "AnalyticsManager.Initialize",
         [](AnalyticsManager& m) { m.Initialize(); });
    Step(AppReviewManager::instance(), "AppReviewManager.Initialize",
         [](AppReviewManager& m) { m.Initialize(); });
    Step(AudioManager::instance(), "AudioManager.Initialize", [](AudioManager& m) { m.Initialize(); });
    Step(UIManager::instance(), "UIManager.Initialize", [](UIManager& m) { m.Initialize(); });
    Step(PushNotificationManager::instance, "PushNotificationManager.Initialize",
         [](PushNotificationManager& m) { m.Initialize(); });
    // The save manager has two steps: Initialize in tenth place, and this one last, so that
    // loading begins after the other managers have had their turn.
    Step(SaveManager::instance(), "SaveManager.LoadingSequence", [](SaveManager& m) { m.LoadingSequence(); });
}

void GameManager::OnLoadComplete() {
    Log::Info("loading complete: the dig sites start");
    // Set before the sites start, so code reached from OnGameStart already sees loadComplete() as
    // true.
    loadComplete_ = true;
    if (LevelManager* level = LevelManager::instance()) level->OnGameStart();
}

}  // namespace bf::game
