#pragma once

namespace bf::game {

// What a new mark of the codex stands for: a completed bone dinosaur or a live dinosaur.
enum class CodexNewState { NONE = 0, FOSSIL = 1, DINO = 2 };

}  // namespace bf::game
