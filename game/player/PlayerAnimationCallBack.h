#pragma once
#include <string_view>

#include "engine/core/Component.h"

namespace bf::game {

// On the character's animated model: the event at the end of the mining swing ends the swing.
class PlayerAnimationCallBack : public Component {
  public:
    // The name of the event the mining clip raises at its end.
    static constexpr std::string_view END_MINING_EVENT = "EndMining";

    void EndMining();
    void OnAnimationEvent(std::string_view name) override;
};

}  // namespace bf::game
