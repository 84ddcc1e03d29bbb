#pragma once
#include "engine/core/Component.h"

namespace bf {
class Button;
class Image;
class Text;
}  // namespace bf

namespace bf::game {

class LevelManager;

// The HUD: the gold and gem counters, the dig site's name with its depth progress, and the
// settings button.
class InGameCanvas : public Component {
  public:
    Text* playerGold = nullptr;
    Text* playerGem = nullptr;
    Text* holeText = nullptr;
    Text* holeProgressText = nullptr;
    Image* holeProgressFill = nullptr;
    Button* settingsButton = nullptr;
    const char* holeTextFormat = "HOLE {0}";
    const char* holeProgressTextFormat = "{0}/{1}";
    LevelManager* levelManagerRef = nullptr;

    void Initialize();
    // Where the flying coin icons land.
    Transform* GetPlayerGoldText() const;
    void UpdatePlayerGoldText(int currentValue);
    void UpdatePlayerGemText(int currentValue);
    // The current site's label and its depth against the next goal (the lift, then the portal).
    // Refreshed when the HUD starts, when a pit's depth changes and when the player crosses to
    // another site.
    void UpdateHoleProgress();
    // The same for a given site and depth (the pit calls it when its depth changes).
    void ShowHoleProgress(int siteIndex, int depth);
};

}  // namespace bf::game
