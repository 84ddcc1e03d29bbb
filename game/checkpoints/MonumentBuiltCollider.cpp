/*
 * Passes the trigger events of a separate volume on to its lab's checkpoint, putting away the
 * first-time pop-up before an entry is handled.
 */
#include "game/checkpoints/MonumentBuiltCollider.h"

#include "game/checkpoints/SubmissionCheckPoint.h"

namespace bf::game {

void MonumentBuiltCollider::OnTriggerEnter(Collider& other) {
    if (!monumentCheckPoint) return;
    monumentCheckPoint->HideScienceLabFTUE();
    monumentCheckPoint->OnTriggerEnter(other);
}

void MonumentBuiltCollider::OnTriggerExit(Collider& other) {
    if (monumentCheckPoint) monumentCheckPoint->OnTriggerExit(other);
}

}  // namespace bf::game
