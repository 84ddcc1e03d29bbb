#pragma once
#include "engine/core/Component.h"

namespace bf::game {

// A mask surface drawn after the ordinary transparent surfaces, so that it covers them.
class MaskObject : public Component {
  public:
    static constexpr int MASK_RENDER_QUEUE = 3002;

    void Start() override;
};

}  // namespace bf::game
