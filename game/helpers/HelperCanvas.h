#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace bf::game {

// The helper shop panel: hire and upgrade a site's helpers. Stub: only the opening call that
// the helper hub makes so far; the panel arrives with the helper shop's own work.
class HelperCanvas : public Component {
  public:
    // Opens the panel for the current site (the tutorial argument has no effect).
    void ShowHelperCavnas(bool tute);

    // How many times the panel was asked to open.
    int32_t openRequests = 0;
};

}  // namespace bf::game
