#pragma once
#include <string_view>

#include "engine/core/Component.h"

namespace bf::game {

class AINavMesh;

// On a helper's animated model: the event at the end of the mining swing sends the helper back
// to its run a frame later.
class AIAnimationCallBack : public Component {
  public:
    AINavMesh* aiRef = nullptr;

    void EndMining();
    void OnAnimationEvent(std::string_view name) override;
};

}  // namespace bf::game
