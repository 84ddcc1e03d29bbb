#pragma once
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace bf::game {

// Owns the canvases, the HUD, the loading screen and the pools of floating texts and coin icons.
class UIManager : public Singleton<UIManager> {
  public:
    void Awake() override;
    // Sets up the canvases and the HUD.
    void Initialize();
    // Shows the saved counters.
    void OnLoad(const SaveData& data);
    // Shows or hides the loading screen.
    void ToggleLoadingScren(bool show);
};

}  // namespace bf::game
