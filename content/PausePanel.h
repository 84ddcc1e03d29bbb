#pragma once
#include "engine/core/World.h"

namespace bf::game {
class PausePanel;
class UIManager;
}  // namespace bf::game

namespace bf::content {

// The pause panel Escape opens on the desktop: "PAUSED" over three buttons, to resume, to switch
// the sound on or off and to quit, on a shade that takes every press while it shows.
game::PausePanel* BuildPausePanel(World& world, game::UIManager& ui);

}  // namespace bf::content
