#include "game/helpers/AINavMesh.h"

namespace bf::game {

void AINavMesh::SetMyData(const AIData&, int botIndex) {
    // Stub: only the slot is kept until the helpers' own work arrives.
    myShopIndex = botIndex;
}

void AINavMesh::OnHelperUIChange(bool) {
    // Stub: the behaviour arrives with the helpers' own work.
}

void AINavMesh::OnReachDirt() {
    // Stub: the behaviour arrives with the helpers' own work.
}

void AINavMesh::OnReachTopLadder() {
    // Stub: the behaviour arrives with the helpers' own work.
}

void AINavMesh::SetAnimation(const std::string&) {
    // Stub: the behaviour arrives with the helpers' own work.
}

}  // namespace bf::game
