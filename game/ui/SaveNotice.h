#pragma once
#include "engine/core/Component.h"

namespace bf::game {

// The HUD's line while progress cannot be saved (a read-only data folder, a full disk): shown
// from the first refused write until a write goes through again. The panel is a child, so the
// notice keeps watching while it is hidden.
class SaveNotice : public Component {
  public:
    GameObject* panel = nullptr;

    void Update() override;
};

}  // namespace bf::game
