/*
 * Keeps the sound and vibration switches, their look on the panel and their saved values in step.
 * A tap plays the click, flips a flag through its Set method and then saves both flags. Loading
 * goes through the same Set methods but does not save, and it leaves the AudioManager alone.
 * Showing and hiding the panel run through the Util animations, with the close button appearing
 * last.
 */
#include "game/ui/SettingsCanvas.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SaveManager.h"
#include "game/core/Util.h"
#include "game/services/AudioManager.h"

namespace bf::game {

namespace {
void SetActive(GameObject* go, bool state) {
    if (go) go->SetActive(state);
}
// Swaps the picture on the button's own object; a button without an Image is left as it is.
void ShowSprite(Button* button, const SpriteRef& sprite) {
    if (!button) return;
    if (auto* image = button->gameObject()->GetComponent<Image>()) image->sprite = sprite;
}
void PlayButtonSound() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayButtonSFX();
}
}  // namespace

void SettingsCanvas::Initialize() {
    if (closeButton) closeButton->onClick.AddListener([this] { HideSettingsCanvas(); });
    if (versionText) {
        GameManager* gm = GameManager::instance();
        // Without a GameManager the build number shown is zero.
        versionText->text = fmt::format("v{}({})", Platform::Version(), gm ? gm->buildNumber : 0.0f);
    }
    if (soundButton) soundButton->onClick.AddListener([this] { OnSoundButton(); });
    if (vibrationButton) vibrationButton->onClick.AddListener([this] { OnVibrationButton(); });
}

void SettingsCanvas::OnSoundButton() {
    // The click sounds before the change, so switching sound off still clicks.
    PlayButtonSound();
    SetSoundState(!isSoundOn, false);
    Log::Info("settings: sound {}", isSoundOn ? "on" : "off");
    Save();
}

// Makes no click and sets the given state instead of flipping it, so calling it twice with the
// same value gives the same result.
void SettingsCanvas::SwitchSound(bool isOn) {
    SetSoundState(isOn, false);
    Save();
}

void SettingsCanvas::OnVibrationButton() {
    PlayButtonSound();
    SetVibrationState(!isVibrationOn);
    Log::Info("settings: vibration {}", isVibrationOn ? "on" : "off");
    Save();
}

// Both switches are written together, so the flags have to be up to date before this runs.
void SettingsCanvas::Save() {
    if (SaveManager* save = SaveManager::instance()) save->SaveSettings(isSoundOn, isVibrationOn);
}

// Does not save; callers that change the setting for the user call Save afterwards.
void SettingsCanvas::SetSoundState(bool isOn, bool isLoad) {
    isSoundOn = isOn;
    if (!isLoad)
        if (AudioManager* audio = AudioManager::instance()) {
            // The mutes are the inverse of the switch: sound on means both mutes are false.
            audio->SfxMute(!isOn);
            audio->BgmMute(!isOn);
        }
    ShowSprite(soundButton, isOn ? soundOnSprite : soundOffSprite);
    SetActive(soundOnText, isOn);
    SetActive(soundOffText, !isOn);
}

// Only the flag and the look change here; code that vibrates has to ask GetVibrationON.
void SettingsCanvas::SetVibrationState(bool isOn) {
    isVibrationOn = isOn;
    ShowSprite(vibrationButton, isOn ? vibrationOnSprite : vibrationOffSprite);
    SetActive(vibrationOnText, isOn);
    SetActive(vibrationOffText, !isOn);
}

void SettingsCanvas::OnLoad(const SettingsSaveData& data) {
    // The record stores mutes while the panel stores "on" flags, hence the negation: soundMute
    // true gives isSoundOn false. Passing true for isLoad keeps the audio manager's mutes
    // untouched.
    SetSoundState(!data.soundMute, true);
    SetVibrationState(!data.vibrationMute);
}

void SettingsCanvas::ShowSettingsCavnas() {
    SetActive(blackBG, true);
    SetActive(panel, true);
    // The close button is activated only when the opening animation ends, so the panel cannot be
    // closed by it halfway through.
    Util::DoOpenPanelAnimation(
        panel ? panel->transform() : nullptr,
        [this] { SetActive(closeButton ? closeButton->gameObject() : nullptr, true); },
        Util::PANEL_ANIMATION_SECONDS);
}

// Plays the click itself, so the close button's listener does not need to.
void SettingsCanvas::HideSettingsCanvas() {
    PlayButtonSound();
    Util::DOClosePanelAnimation(panel ? panel->transform() : nullptr, [this] {
        SetActive(panel, false);
        SetActive(blackBG, false);
        // Hidden again so that the next opening also starts without it.
        SetActive(closeButton ? closeButton->gameObject() : nullptr, false);
    });
}

}  // namespace bf::game
