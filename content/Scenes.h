#pragma once
#include <string>

#include "engine/core/World.h"

namespace bf::content {

inline const std::string SPLASH_SCENE = "Splash";
inline const std::string GAME_SCENE = "Game";

// Registers the game's scenes on `world`: the splash, which hands over to the game scene after
// its delay, and the game scene with every manager.
void RegisterScenes(World& world);

// The scene builders, for tests that set up one scene alone.
void BuildSplashScene(World& world);
void BuildGameScene(World& world);

}  // namespace bf::content
