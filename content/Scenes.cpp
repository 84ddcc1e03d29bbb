#include "content/Scenes.h"

#include "game/collectibles/CollectibleManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveManager.h"
#include "game/core/SplashSceneManager.h"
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

namespace bf::content {

namespace {
// How long the splash shows before the game scene loads.
constexpr float SPLASH_SECONDS = 3.0f;
// Shown in the settings panel's version text.
constexpr float BUILD_NUMBER = 1.0f;
constexpr int TARGET_FRAME_RATE = 60;

template <class M>
M* AddManager(World& world, const char* name) {
    return world.CreateObject(name)->AddComponent<M>();
}
}  // namespace

void BuildSplashScene(World& world) {
    auto* splash = world.CreateObject("SplashSceneManager")->AddComponent<game::SplashSceneManager>();
    splash->nextScene = GAME_SCENE;
    splash->delay = SPLASH_SECONDS;
}

void BuildGameScene(World& world) {
    auto* gm = AddManager<game::GameManager>(world, "GameManager");
    gm->targetFrameRate = TARGET_FRAME_RATE;
    gm->buildNumber = BUILD_NUMBER;
    AddManager<game::SaveManager>(world, "SaveManager");
    AddManager<game::LevelManager>(world, "LevelManager");
    AddManager<game::Player>(world, "Player");
    AddManager<game::PlayerController>(world, "PlayerController");
    AddManager<game::CollectibleManager>(world, "CollectibleManager");
    AddManager<game::AIManager>(world, "AIManager");
    AddManager<game::TutorialManager>(world, "TutorialManager");
    AddManager<game::UIManager>(world, "UIManager");
    AddManager<game::AudioManager>(world, "AudioManager");
    AddManager<game::AdsManager>(world, "AdsManager");
    AddManager<game::AnalyticsManager>(world, "AnalyticsManager");
    AddManager<game::AppReviewManager>(world, "AppReviewManager");
    AddManager<game::PushNotificationManager>(world, "PushNotificationManager");
}

void RegisterScenes(World& world) {
    World* w = &world;
    world.RegisterScene(SPLASH_SCENE, [w] { BuildSplashScene(*w); });
    world.RegisterScene(GAME_SCENE, [w] { BuildGameScene(*w); });
}

}  // namespace bf::content
