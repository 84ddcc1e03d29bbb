#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace bf {
class Camera;
}

namespace bf::game {

// Starts the game: on its first frame it fixes the frame rate and the tween capacity and then
// initialises every manager in one fixed order, ending with the save manager's loading
// sequence. When loading is done it starts the dig sites.
class GameManager : public Singleton<GameManager> {
  public:
    static constexpr int TWEEN_CAPACITY = 500;
    static constexpr int SEQUENCE_CAPACITY = 50;
    static constexpr int STARTUP_STEP_COUNT = 17;

    // Frames per second asked of the engine at start-up.
    int32_t targetFrameRate = 60;
    // Shown in the settings panel's version text.
    float buildNumber = 0;
    // Name tags and floating texts face this camera.
    Camera* gameCamera = nullptr;

    void Awake() override;
    void Start() override;

    Camera* GetGameCamera() const { return gameCamera; }
    // Called once by the loading sequence when the save has been applied and the loading
    // screen is hidden: starts the dig sites.
    void OnLoadComplete();
    // Whether the loading sequence has ended: the game is playable.
    bool loadComplete() const { return loadComplete_; }

    // The start-up steps in the order they ran, one line each ("Player.Initialize", ...).
    const std::vector<std::string>& startupSteps() const { return startupSteps_; }

  private:
    void RunStartup();
    // Records and logs one step; a missing manager is logged and its step skipped.
    template <class M, class F>
    void Step(M* manager, const char* what, F&& call);
    void Step(const char* what);

    std::vector<std::string> startupSteps_;
    bool loadComplete_ = false;
};

}  // namespace bf::game
