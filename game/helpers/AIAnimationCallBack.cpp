#include "game/helpers/AIAnimationCallBack.h"

#include "engine/core/World.h"
#include "game/core/Const.h"
#include "game/core/Util.h"
#include "game/helpers/AINavMesh.h"
#include "game/player/PlayerAnimationCallBack.h"

namespace bf::game {

void AIAnimationCallBack::EndMining() {
    StartCoroutine(Util::QuickIEnumerator(Time::deltaTime(), nullptr, [this] {
        if (aiRef) aiRef->SetAnimation(Const::ANIMATE_RUN);
    }));
}

void AIAnimationCallBack::OnAnimationEvent(std::string_view name) {
    // Helpers and the character share the digger's clips and their event.
    if (name == PlayerAnimationCallBack::END_MINING_EVENT) EndMining();
}

}  // namespace bf::game
