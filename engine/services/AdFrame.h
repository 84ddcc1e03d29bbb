#pragma once
#include "engine/core/World.h"

namespace bf {

// Moves the installed advertising network on once a frame, on the main loop, at the start of
// the frame (before the game's components run), and tells it when the world ends. The game's
// ads manager creates it (world.Get<AdFrame>()) when it starts the network.
class AdFrame : public Subsystem {
  public:
    explicit AdFrame(World& world) : world_(world) {}
    ~AdFrame() override;
    void OnPhase(Phase phase, float dt) override;
    int Priority() const override { return -90; }  // just after input

  private:
    World& world_;
};

}  // namespace bf
