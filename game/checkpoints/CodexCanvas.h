#pragma once
#include "engine/core/Component.h"
#include "game/checkpoints/CodexNewState.h"

namespace bf::game {

// The dinosaur codex panel. Stub: only the new mark the stations and labs set so far; the
// panel arrives with the codex's own work.
class CodexCanvas : public Component {
  public:
    int currentAnimatingIndex = -1;
    CodexNewState currentCodexNewState = CodexNewState::NONE;
    bool currentHasNew = false;

    // A dinosaur was completed: the codex marks it new (index: its dig site, or -1).
    void SetNew(int animatingIndex, CodexNewState state);
};

}  // namespace bf::game
