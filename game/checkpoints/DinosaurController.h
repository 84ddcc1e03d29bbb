#pragma once
#include "engine/core/Component.h"

namespace bf::game {

// On a dinosaur model that fills up as bones arrive: `quad` is the fill marker, whose local
// height shows how far the model is filled.
class DinosaurController : public Component {
  public:
    Transform* quad = nullptr;
};

}  // namespace bf::game
