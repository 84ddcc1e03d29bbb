#pragma once
#include "engine/core/World.h"

namespace bf::game {
class UIManager;
}

namespace bf::content {

// The level-up panel (the new level on an orange ribbon, the carry capacity before and after
// with the arrow, OK) and the settings panel (sound and vibration switches with their on and off
// looks, the version), laid out for a phone held upright. Fills in the manager.
void BuildPlayerPanels(World& world, game::UIManager& ui);

}  // namespace bf::content
