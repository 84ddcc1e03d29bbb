#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/SaveData.h"

namespace bf {
class Camera;
class GameObject;
class Image;
class Text;
}  // namespace bf

namespace bf::game {

class LevelUpTextAnimation;

// The name tag over the character: its level, the bones it carries against its capacity (or
// the bag-full notice) and its experience bar. It starts the level-up show.
class FloatingNameText : public Component {
  public:
    GameObject* expFillGO = nullptr;
    Image* expFillAmt = nullptr;
    Text* levelText = nullptr;
    Text* carryCapText = nullptr;
    GameObject* carryFullTextGO = nullptr;
    LevelUpTextAnimation* levelUpText = nullptr;
    ObjectRef target;
    // How far the tag stands from the followed point towards the top of the screen (along the
    // camera's up), in world units: a lift over the head upwards in the world shrinks to nothing
    // on the screen of a camera looking steeply down, one along the camera's up does not.
    float screenLift = 0.0f;

    void Initialize();
    void OnNewSave();
    void OnLoad(const PlayerSaveData& saveData);
    void UpdateFloatingNameText(int level, int currentCarrying, int maxCarrying, float expFill);
    void LevelUp();
    void HideName();
    void ResetName();

    void LateUpdate() override;

  private:
    void ShowCarry(int carrying, int capacity);
    Camera* targetCamera = nullptr;
};

}  // namespace bf::game
