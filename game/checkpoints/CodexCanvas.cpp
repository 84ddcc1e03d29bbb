#include "game/checkpoints/CodexCanvas.h"

namespace bf::game {

void CodexCanvas::SetNew(int animatingIndex, CodexNewState state) {
    currentAnimatingIndex = animatingIndex;
    currentCodexNewState = state;
    currentHasNew = true;
    // Stub: the badge, the button and the opening arrive with the codex's own work.
}

}  // namespace bf::game
