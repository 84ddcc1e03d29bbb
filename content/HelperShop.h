#pragma once
#include "engine/core/World.h"

namespace bf::game {
class UIManager;
}

namespace bf::content {

// The helper shop's panel: four entries, one per helper slot of a site, each with its name and
// description until hired, then its level, carry and speed lines and its route button; a gold
// button and an advert button; the close button. Hidden until the shop opens.
void BuildHelperShop(World& world, game::UIManager& ui);

}  // namespace bf::content
