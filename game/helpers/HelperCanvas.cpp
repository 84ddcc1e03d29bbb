#include "game/helpers/HelperCanvas.h"

#include "engine/core/Log.h"

namespace bf::game {

void HelperCanvas::ShowHelperCavnas(bool) {
    ++openRequests;
    // Stub: the panel arrives with the helper shop's own work.
    Log::Info("the helper shop is asked to open");
}

}  // namespace bf::game
