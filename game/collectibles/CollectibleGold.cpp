/*
 * Pays out a picked-up coin: feedback first, then one gold to the player, and last the coin's
 * return through CollectibleManager. Each service is looked up and checked separately, so a
 * missing one drops just its own step.
 */
#include "game/collectibles/CollectibleGold.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/core/Const.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/services/AudioManager.h"
#include "game/ui/UIManager.h"

namespace bf::game {

void CollectibleGold::Pay(Collider& other) {
    // Only the character's own pick-up rings and buzzes; a helper's coin pays just as well.
    if (other.gameObject()->layer() == Layers::NameToLayer(Const::PLAYER_TAG)) {
        if (AudioManager* audio = AudioManager::instance()) audio->PlaySFX(audio->coinClip);
        if (PlayerController* pc = PlayerController::instance()) pc->Vibrate(0);
    }
    if (UIManager* ui = UIManager::instance()) ui->ShowCoinUI(other.transform()->position());
    if (Player* player = Player::instance()) player->AddGold(1, false, false);
    // Comes last: once parked, this same coin can be handed out again for another spot.
    if (CollectibleManager* pools = CollectibleManager::instance()) pools->PoolGoldCollectible(this);
}

}  // namespace bf::game
