#pragma once
#include "engine/core/World.h"

namespace bf::game {
class UIManager;
}

namespace bf::content {

// The dinosaur codex: its button on the HUD (with the alert badge), and its panel with the two
// page tabs and one card for each of `sites` dig sites, laid out for a phone held upright.
// Fills in the manager's codex.
void BuildCodexPanel(World& world, game::UIManager& ui, int sites);

}  // namespace bf::content
