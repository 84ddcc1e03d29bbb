/*
 * Sets the frame rate on waking, then on start runs a coroutine that waits out the delay and loads
 * the next scene; an empty scene name stops there with a warning.
 */
#include "game/core/SplashSceneManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace bf::game {

void SplashSceneManager::Awake() {
    Application::targetFrameRate = targetFrameRate;
}

void SplashSceneManager::Start() {
    if (nextScene.empty()) {
        Log::Warning("splash: no next scene is set, staying on the splash");
        return;
    }
    StartCoroutine(GoToGame());
}

Routine SplashSceneManager::GoToGame() {
    co_await WaitSeconds(delay);
    gameObject()->world()->LoadScene(nextScene);
}

void SplashSceneManager::PlaySound() {
    // Silent when the clip or the source is unset.
    if (!splashClip || !audioSource) return;
    audioSource->PlayOneShot(splashClip);
}

}  // namespace bf::game
