/*
 * Readies a dig pit's ladder and keeps its bottom trigger at the pit's depth.
 */
#include "game/dig/Ladder.h"

#include "engine/render/MeshRenderer.h"
#include "game/core/Util.h"
#include "game/dig/LadderTrigger.h"

namespace bf::game {

void Ladder::Initialize() {
    if (ladderMesh) ladderMaterial = ladderMesh->material;
    if (upTrigger) upTrigger->Initialize();
    if (downTrigger) downTrigger->Initialize();
}

void Ladder::OffSetBottomLiftTrigger(float y) {
    // The depth is given as positive: 5 means height -5.
    if (downTrigger) Util::SetYPos(downTrigger->transform(), -y);
}

}  // namespace bf::game
