/*
 * Supplies the payout step of a gem's pick-up: the base class claims the gem, then Pay credits and
 * pools it.
 */
#include "game/collectibles/GemCollectible.h"

#include "game/collectibles/CollectibleManager.h"
#include "game/player/Player.h"

namespace bf::game {

void GemCollectible::Pay(Collider&) {
    if (Player* player = Player::instance()) player->AddGem(1, true);
    if (CollectibleManager* pools = CollectibleManager::instance()) pools->PoolGemCollectible(this);
}

}  // namespace bf::game
