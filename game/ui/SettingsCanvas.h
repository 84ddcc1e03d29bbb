#pragma once
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "game/core/SaveData.h"

namespace bf {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace bf

namespace bf::game {

// The settings panel: the sound and vibration switches, each taking effect at once and saved,
// and the version label. The player controller asks it before vibrating.
class SettingsCanvas : public Component {
  public:
    // Set in the scene.
    GameObject* blackBG = nullptr;
    GameObject* panel = nullptr;
    Button* closeButton = nullptr;
    Button* soundButton = nullptr;
    Button* vibrationButton = nullptr;
    GameObject* soundOnText = nullptr;
    GameObject* soundOffText = nullptr;
    GameObject* vibrationOnText = nullptr;
    GameObject* vibrationOffText = nullptr;
    Text* versionText = nullptr;
    SpriteRef soundOnSprite, soundOffSprite, vibrationOnSprite, vibrationOffSprite;

    bool isSoundOn = true;
    bool isVibrationOn = true;

    void Initialize();
    // The saved switches (the audio manager restores its own mutes from the same record).
    void OnLoad(const SettingsSaveData& data);
    void ShowSettingsCavnas();
    void HideSettingsCanvas();
    // Sets the sound switch and its look; unless `isLoad`, music and effects follow at once.
    void SetSoundState(bool isOn, bool isLoad);
    void SetVibrationState(bool isOn);
    // The sound switch set from elsewhere (the pause panel): music and effects follow, the look
    // follows and the setting is saved, as with the panel's own switch.
    void SwitchSound(bool isOn);
    bool GetVibrationON() const { return isVibrationOn; }

  private:
    void OnSoundButton();
    void OnVibrationButton();
    void Save();
};

}  // namespace bf::game
