#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace bf {
class Button;
class GameObject;
class Text;
}  // namespace bf

namespace bf::game {

// The panel that pops up after the rising "LEVEL UP!" text: the new level and the carry
// capacity before and after, and an OK button that closes it and brings the name tag back.
// From level 4 on its opening asks for an interstitial; closing it at level 3 asks for a store
// review.
class LevelUpCanvas : public Component {
  public:
    static constexpr const char* levelStringFormat =
        "LEVEL {0} \n <color=white><size= 85>LEVEL UP!</size></color>";
    static constexpr const char* carryCapStringFormat =
        "<size= 82>{0} <sprite name=ui_arrow> <color=\"green>{1}</size></color>\n Carry Capacity ";

    // Set in the scene.
    GameObject* bg = nullptr;     // the full-screen backdrop
    GameObject* panel = nullptr;  // the popping panel
    Text* levelText = nullptr;
    Text* carryCapText = nullptr;
    Button* okButton = nullptr;

    // The OK button's tap: the button sound, the button locked, the panel closed.
    void Initialize();
    // Opens the panel for the player's new level; `okCallBack` runs once it has closed.
    void ShowLevelUpCanvas(std::function<void()> okCallBack);
    void HideLevelUpCanvas();

  private:
    std::function<void()> okCallBack_;
};

}  // namespace bf::game
