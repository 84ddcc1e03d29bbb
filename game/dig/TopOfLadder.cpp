#include "game/dig/TopOfLadder.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Const.h"
#include "game/helpers/AINavMesh.h"
#include "game/player/PlayerController.h"

namespace bf::game {

void TopOfLadder::OnTriggerEnter(Collider& other) {
    // Both tests run: a body carrying both tags would be told twice, once as each.
    if (other.CompareTag(Const::PLAYER_TAG))
        if (PlayerController* pc = PlayerController::instance()) pc->OnTopLadder();
    if (other.CompareTag(Const::AI_TAG))
        if (AINavMesh* helper = other.GetComponentInParent<AINavMesh>()) helper->OnReachTopLadder();
}

}  // namespace bf::game
