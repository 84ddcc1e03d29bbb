#pragma once
#include "engine/core/World.h"

namespace bf::game {
class FloatingNameText;
class UIManager;
}  // namespace bf::game

namespace bf::content {

// The HUD as a level designer lays it out, for a phone held upright (reference 1080 x 1920):
// the gold and gem counters top left, the site's label with its depth bar top centre, the
// settings button top right, the loading screen over everything, and the templates of the
// floating texts, the flying coin icons and the helpers' name tags. Fills in the manager.
void BuildHud(World& world, game::UIManager& ui);

// The splash's title card.
void BuildSplashScreen(World& world);

// The name tag over the character: its level badge, carried count or bag-full notice,
// experience bar and the rising level-up text. It follows `target`.
game::FloatingNameText* BuildPlayerNameTag(World& world, GameObject* target);

}  // namespace bf::content
