/*
 * Lends platforms to riders and moves the bottom trigger with the pit's depth.
 */
#include "game/dig/Lift.h"

#include "engine/render/MeshRenderer.h"
#include "game/core/Util.h"
#include "game/dig/LiftCarrier.h"
#include "game/dig/LiftTrigger.h"

namespace bf::game {

void Lift::Initialize() {
    if (liftMesh) liftMaterial = liftMesh->material;
}

void Lift::OffSetBottomLiftTrigger(float y) {
    if (bottomLiftTrigger) Util::SetYPos(bottomLiftTrigger->transform(), -y);
}

LiftCarrier* Lift::GetUnusedPlatform() {
    for (LiftCarrier* carrier : liftCarriers)
        if (carrier && !carrier->isTaken) {
            // This also sets isTaken, so the platform is claimed before the caller receives it and
            // the next call skips it.
            carrier->SetActive(true);
            return carrier;
        }
    return nullptr;
}

}  // namespace bf::game
