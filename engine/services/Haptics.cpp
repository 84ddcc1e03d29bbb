/*
 * Chooses the Haptics that Instance() returns: the one installed by the latest Override, or else a
 * desktop one built on first use.
 */
#include "engine/services/Haptics.h"

#include "engine/services/DesktopHaptics.h"

namespace bf {

Haptics* Haptics::installed_ = nullptr;

Haptics& Haptics::Instance() {
    if (installed_) return *installed_;
    static DesktopHaptics desktop;
    return desktop;
}

Haptics::Override::Override(Haptics& h) : previous_(installed_) {
    installed_ = &h;
}
Haptics::Override::~Override() {
    // Puts back what this guard found, so nested guards must end in reverse order.
    installed_ = previous_;
}

}  // namespace bf
