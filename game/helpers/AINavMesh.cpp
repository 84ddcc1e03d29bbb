#include "game/helpers/AINavMesh.h"

namespace bf::game {

void AINavMesh::SetMyData(const AIData& data, int botIndex) {
    // Stub: only the data and the slot are kept until the helpers' own work arrives.
    myData = data;
    myShopIndex = botIndex;
}

std::string AINavMesh::GetMyName() const {
    const auto& names = myData.baseData.nameList;
    if (myShopIndex < 0 || myShopIndex >= static_cast<int>(names.size())) return {};
    return names[static_cast<size_t>(myShopIndex)];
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

void AINavMesh::OnCollect(FossilCollectible*) {
    // Stub: a helper's bag arrives with the helpers' own work; the bone keeps lying.
}

void AINavMesh::EarnMoney(Transform*, int, std::function<void()>) {
    // Stub: the behaviour arrives with the helpers' own work.
}

void AINavMesh::PayMonument(SubmissionCheckPoint*, std::function<void()>) {
    // Stub: the behaviour arrives with the helpers' own work.
}

void AINavMesh::SetAnimation(const std::string&) {
    // Stub: the behaviour arrives with the helpers' own work.
}

}  // namespace bf::game
