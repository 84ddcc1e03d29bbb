#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace bf {
class AudioSource;
class AudioClip;
}  // namespace bf

namespace bf::game {

// The splash scene: shows the splash for `delay` seconds, then loads the game scene.
class SplashSceneManager : public Component {
  public:
    // The game scene to load; empty keeps the app on the splash.
    std::string nextScene;
    float delay = 3;
    // The frame rate the splash asks for (the game scene sets its own): paced like the game.
    int targetFrameRate = 60;
    AudioSource* audioSource = nullptr;
    std::shared_ptr<AudioClip> splashClip;

    // Asks for the splash's frame rate.
    void Awake() override;
    void Start() override;

    // Waits `delay` seconds, then replaces the splash scene with `nextScene`.
    Routine GoToGame();
    // Plays the splash sound once, if there is one. The splash scene's own content calls it.
    void PlaySound();
};

}  // namespace bf::game
