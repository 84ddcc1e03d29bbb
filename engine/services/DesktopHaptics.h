#pragma once
#include "engine/services/Haptics.h"

namespace bf {

// Desktop haptics: a short rumble on the first connected game controller that has one,
// otherwise nothing. Initialising opens SDL's controller subsystem; without one (or without
// a controller) pops are quietly dropped.
class DesktopHaptics : public Haptics {
  public:
    DesktopHaptics() = default;
    ~DesktopHaptics() override;
    void Initialize() override;
    void Pop() override;
    bool initialized() const { return initialized_; }
    int pops() const { return pops_; }

    // Length and strength of one pop.
    static constexpr unsigned POP_MS = 40;
    static constexpr unsigned short POP_STRENGTH = 0xA000;

  private:
    void* OpenController();

    bool initialized_ = false;
    bool subsystemOpen_ = false;
    void* controller_ = nullptr;  // SDL_GameController, kept out of the header
    int pops_ = 0;
};

}  // namespace bf
