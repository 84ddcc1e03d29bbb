#include "content/Scenes.h"

#include "content/Character.h"
#include "content/CodexPanel.h"
#include "content/Collectibles.h"
#include "content/DigSite.h"
#include "content/Helper.h"
#include "content/HelperShop.h"
#include "content/Hud.h"
#include "content/PausePanel.h"
#include "content/Pets.h"
#include "content/PlayerPanels.h"
#include "content/Preparation.h"
#include "content/Services.h"
#include "content/audio/GameSounds.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/Light.h"
#include "engine/render/SeeThrough.h"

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

// The game camera looks steeply down into the pit from high above and behind the character,
// which it follows down the pit. The character stands below the middle of the portrait frame, so
// most of the view is what lies ahead of it; six blocks fit across the frame around it.
const Vec3 CAMERA_OFFSET{0.0f, 24.0f, -8.5f};
const Vec3 CAMERA_ANGLES{60.0f, 0.0f, 0.0f};
constexpr float CAMERA_FIELD_OF_VIEW = 55.0f;
// The 3D scene is drawn at most 1200 pixels high (a 1080 x 2400 phone draws it at 540 x 1200,
// a quarter of the pixels) and scaled up; the HUD and panels stay at the screen's own size.
constexpr int CAMERA_MAX_RENDER_HEIGHT = 1200;
constexpr float CAMERA_FOLLOW_SHARPNESS = 8.0f;
// What stands between the camera and the character (the pit's front wall and rim, blocks,
// buildings) is cut away round the line of sight to its chest, fading at the rim.
const Vec3 SEE_THROUGH_AIM{0.0f, 1.0f, 0.0f};
constexpr float SEE_THROUGH_RADIUS = 2.2f;
constexpr float SEE_THROUGH_SOFT_EDGE = 0.8f;
constexpr float SEE_THROUGH_STOP_SHORT = 0.6f;
const Color SKY_COLOR{0.55f, 0.78f, 0.93f, 1.0f};
// A warm afternoon sun from the front left, and a cool fill in the shade.
const Vec3 SUN_ANGLES{50.0f, 30.0f, 0.0f};
const Color SUN_COLOR{1.0f, 0.96f, 0.88f, 1.0f};
const Color AMBIENT_COLOR{0.48f, 0.5f, 0.56f, 1.0f};

template <class M>
M* AddManager(World& world, const char* name) {
    return world.CreateObject(name)->AddComponent<M>();
}
}  // namespace

void BuildSplashScene(World& world) {
    BuildSplashScreen(world);
    auto* splash = world.CreateObject("SplashSceneManager")->AddComponent<game::SplashSceneManager>();
    splash->nextScene = GAME_SCENE;
    splash->delay = SPLASH_SECONDS;
    splash->targetFrameRate = TARGET_FRAME_RATE;
    SetUpSplashSound(world, *splash);
    StartPreparing(world);
}

void BuildGameScene(World& world) {
    FinishPreparing();
    auto* gm = AddManager<game::GameManager>(world, "GameManager");
    gm->targetFrameRate = TARGET_FRAME_RATE;
    gm->buildNumber = BUILD_NUMBER;
    AddManager<game::SaveManager>(world, "SaveManager");
    // The first dig site stands in the scene; the level manager builds the others.
    SetUpDigSites(world, *AddManager<game::LevelManager>(world, "LevelManager"));
    AddManager<game::Player>(world, "Player");
    // The character carries the player controller; the joystick steers it.
    GameObject* character = BuildCharacter(world);
    FloatingJoystick* joystick = BuildJoystick(world);
    character->GetComponent<game::PlayerController>()->joyStick = joystick;
    // A scene built again keeps the first character, which then steers with the new stick.
    if (game::PlayerController* survivor = game::PlayerController::instance()) survivor->joyStick = joystick;
    SetUpCollectibleManager(world, *AddManager<game::CollectibleManager>(world, "CollectibleManager"));
    AddManager<game::AIManager>(world, "AIManager")->aiPrefab = HelperTemplate();
    AddManager<game::TutorialManager>(world, "TutorialManager");
    auto* ui = AddManager<game::UIManager>(world, "UIManager");
    BuildHud(world, *ui);
    BuildPetPanels(world, *ui);
    BuildPlayerPanels(world, *ui);
    BuildHelperShop(world, *ui);
    BuildCodexPanel(world, *ui, SiteCount());
    BuildPausePanel(world, *ui);
    content::SetUpAudioManager(world, *AddManager<game::AudioManager>(world, "AudioManager"));
    SetUpAdsManager(*AddManager<game::AdsManager>(world, "AdsManager"));
    AddManager<game::AnalyticsManager>(world, "AnalyticsManager");
    SetUpAppReviewManager(*AddManager<game::AppReviewManager>(world, "AppReviewManager"));
    SetUpPushNotificationManager(
        *AddManager<game::PushNotificationManager>(world, "PushNotificationManager"));

    GameObject* cam = world.CreateObject("Main Camera");
    cam->tag = Camera::MAIN_TAG;
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = CAMERA_FIELD_OF_VIEW;
    camera->backgroundColor = SKY_COLOR;
    camera->maxRenderHeight = CAMERA_MAX_RENDER_HEIGHT;
    auto* follow = cam->AddComponent<CameraFollow>();
    follow->target = character->transform();
    follow->offset = CAMERA_OFFSET;
    follow->viewAngles = CAMERA_ANGLES;
    follow->followSharpness = CAMERA_FOLLOW_SHARPNESS;
    auto* seeThrough = cam->AddComponent<SeeThrough>();
    seeThrough->target = character->transform();
    seeThrough->carried = character->GetComponent<game::PlayerController>()->bagPos;
    seeThrough->targetOffset = SEE_THROUGH_AIM;
    seeThrough->radius = SEE_THROUGH_RADIUS;
    seeThrough->softEdge = SEE_THROUGH_SOFT_EDGE;
    seeThrough->stopShort = SEE_THROUGH_STOP_SHORT;
    gm->gameCamera = camera;

    GameObject* sun = world.CreateObject("Sun");
    sun->transform()->SetEulerAngles(SUN_ANGLES);
    auto* light = sun->AddComponent<Light>();
    light->color = SUN_COLOR;
    light->ambientColor = AMBIENT_COLOR;
}

void RegisterScenes(World& world) {
    World* w = &world;
    world.RegisterScene(SPLASH_SCENE, [w] { BuildSplashScene(*w); });
    world.RegisterScene(GAME_SCENE, [w] { BuildGameScene(*w); });
}

}  // namespace bf::content
