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
