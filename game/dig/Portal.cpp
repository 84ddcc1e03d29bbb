/*
 * Sells the player's bones at a steady pace while they stand in the portal. Entering with a filled
 * bag sets unloadingPlayer, Update then makes one sale per interval through PlayerController, and
 * leaving stops it.
 */
#include "game/dig/Portal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/Const.h"
#include "game/core/Util.h"
#include "game/player/PlayerController.h"

namespace bf::game {

namespace {
// The character's pick-up volume, when `other` is one.
PlayerController* PlayerCollector(Collider& other) {
    if (!other.CompareTag(Const::COLLECTOR_TAG)) return nullptr;
    return other.GetComponentInParent<PlayerController>();
}
}  // namespace

void Portal::OffSetPortalXZ(float x, float z) {
    // Only x is mirrored: x 3 and z 5 at world height -1000 give (-3, -1000, 5).
    transform()->SetLocalPosition({-x, transform()->position().y, z});
}

void Portal::OffSetPortalY(float y) {
    Util::SetYPos(transform(), -y);
}

void Portal::Update() {
    if (!unloadingPlayer) return;
    currentTime += Time::deltaTime();
    if (currentTime < unloadTime) return;
    // The timer starts again from nothing: time past the interval is not carried over.
    currentTime = 0;
    // At most one sale happens per frame, so an unloadTime of 0.05 means no more than 20 sales a
    // second.
    if (PlayerController* pc = PlayerController::instance())
        pc->EarnMoney(flyTarget, moneyEarnPerBone, nullptr, nullptr);
}

void Portal::OnTriggerEnter(Collider& other) {
    PlayerController* pc = PlayerCollector(other);
    if (!pc || pc->currentCollectibleCounter <= 0) return;
    unloadingPlayer = true;
    // Starting from zero makes the first sale wait a full interval after entry.
    currentTime = 0;
    Log::Info("the portal buys the bag: {} bones at {} gold each", pc->currentCollectibleCounter,
              moneyEarnPerBone);
}

void Portal::OnTriggerExit(Collider& other) {
    if (!unloadingPlayer || !PlayerCollector(other)) return;
    unloadingPlayer = false;
    currentTime = 0;
    if (PlayerController* pc = PlayerCollector(other); pc && pc->currentCollectibleCounter > 0)
        Log::Info("left the portal with {} bones still in the bag", pc->currentCollectibleCounter);
}

}  // namespace bf::game
