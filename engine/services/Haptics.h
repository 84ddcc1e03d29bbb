#pragma once
#include <memory>

namespace bf {

// The phone's vibration motor: initialise once at start-up, then short pops. The game talks to
// whichever implementation is installed: the desktop one (a game controller's rumble, or
// nothing) unless a test installs a fake. Pop may throw when the device fails; callers catch.
class Haptics {
  public:
    virtual ~Haptics() = default;
    virtual void Initialize() = 0;
    // One short vibration.
    virtual void Pop() = 0;

    // The installed implementation.
    static Haptics& Instance();
    // Installs `h` (not owned) until the returned guard ends; guards nest.
    class Override {
      public:
        explicit Override(Haptics& h);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

      private:
        Haptics* previous_;
    };

  private:
    static Haptics* installed_;
};

}  // namespace bf
