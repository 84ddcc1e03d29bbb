#pragma once
#include <string>

#include "engine/core/Math.h"
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace bf::game {

class AINavMesh;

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
    // A floating text in the world that rises and fades.
    void ShowFloatingText(const std::string& text, const Vec3& position, float duration = 0.5f,
                          float fontSize = 5, float fadeDelay = 0);
    // A floating name tag for a newly spawned helper.
    void SpawnAIName(AINavMesh* ai);
};

}  // namespace bf::game
