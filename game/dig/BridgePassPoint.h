#pragma once
#include "engine/core/Component.h"
#include "game/core/BridgeDirection.h"

namespace bf::game {

// A volume at one end of a bridge: the level manager counts a crossing when the character
// leaves by the other end.
class BridgePassPoint : public Component {
  public:
    BridgeDirection direction = BridgeDirection::LEFT;  // the bridge end it stands at

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace bf::game
