/*
 * Forwards the player's entering and leaving of a trigger volume to the linked checkpoint;
 * colliders with another tag are ignored, and without a checkpoint nothing happens.
 */
#include "game/helpers/HelperShopCollider.h"

#include "engine/physics/Collider.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/core/Const.h"

namespace bf::game {

void HelperShopCollider::OnTriggerEnter(Collider& other) {
    if (helperCheckPointRef && other.CompareTag(Const::PLAYER_TAG)) helperCheckPointRef->OnEnterHelperShop();
}

void HelperShopCollider::OnTriggerExit(Collider& other) {
    if (helperCheckPointRef && other.CompareTag(Const::PLAYER_TAG)) helperCheckPointRef->OnExitHelperShop();
}

}  // namespace bf::game
