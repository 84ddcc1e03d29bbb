#include "game/pets/PetShopCanvas.h"

#include "engine/core/Log.h"

namespace bf::game {

void PetShopCanvas::ShowPetShopCavnas() {
    ++openRequests;
    // Stub: the panel arrives with the pet shop's own work.
    Log::Info("the pet shop is asked to open");
}

}  // namespace bf::game
