#pragma once
#include "engine/core/Component.h"

namespace bf::game {

// The settings panel: sound and vibration switches. Stub: only the switches' state so far; the
// panel arrives with its own work.
class SettingsCanvas : public Component {
  public:
    bool isSoundOn = true;
    bool isVibrationOn = true;
};

}  // namespace bf::game
