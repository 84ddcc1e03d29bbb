#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace bf::game {

// The pet shop panel: pet rolls for gems. Stub: only the opening call that the pet hub makes
// so far; the panel arrives with the pet shop's own work.
class PetShopCanvas : public Component {
  public:
    // Opens the shop for the current dig site.
    void ShowPetShopCavnas();

    // How many times the shop was asked to open.
    int32_t openRequests = 0;
};

}  // namespace bf::game
