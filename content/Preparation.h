#pragma once

namespace bf {
class World;
}  // namespace bf

namespace bf::content {

// What the game scene needs that takes long to make and never changes in a run (the sounds and
// the music synthesised; the icons, the pets' pictures, the dig sites' textures and their
// dinosaurs' pictures painted), made on a worker thread while the splash shows, so the game
// scene's first frames do not wait for it.
//
// StartPreparing starts the worker (once per run; later calls do nothing); the world's end
// waits for it. FinishPreparing waits for it (the game scene calls it before it builds; it
// returns at once when nothing was started, and whatever was not prepared is made where it is
// first used, as before).
void StartPreparing(World& world);
void FinishPreparing();

}  // namespace bf::content
