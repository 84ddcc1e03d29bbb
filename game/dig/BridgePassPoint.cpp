/*
 * Passes the player's entry into this trigger on to the level manager with the end it stands at,
 * and ignores other bodies.
 */
#include "game/dig/BridgePassPoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Const.h"
#include "game/dig/LevelManager.h"

namespace bf::game {

void BridgePassPoint::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(Const::PLAYER_TAG)) return;
    if (LevelManager* levels = LevelManager::instance()) levels->OnEnterBridgePoint(direction);
}

}  // namespace bf::game
