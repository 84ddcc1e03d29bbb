/*
 * Switches the game between running and paused, on Escape or from the buttons that Start connects.
 * Pause records the clock's scale and whether it stopped the stick itself, and Resume uses those
 * two records to undo just that much. The sound button works on the AudioManager's two mutes, and
 * the label is read back from them instead of being tracked here.
 */
#include "game/ui/PausePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerController.h"
#include "game/services/AudioManager.h"
#include "game/ui/SettingsCanvas.h"
#include "game/ui/UIManager.h"

namespace bf::game {

void PausePanel::Start() {
    if (resumeButton) resumeButton->onClick.AddListener([this] { Resume(); });
    if (soundButton) soundButton->onClick.AddListener([this] { ToggleSound(); });
    if (quitButton) quitButton->onClick.AddListener([this] { Quit(); });
    if (panel) panel->SetActive(false);
}

void PausePanel::Update() {
    // Resuming by Escape relies on Update still being called while the time scale is 0.
    if (!Input::Of(*gameObject()->world()).GetKeyDown(Key::Escape)) return;
    if (paused_)
        Resume();
    else
        Pause();
}

void PausePanel::Pause() {
    // A second Pause would record the scale 0 as the one to restore, and Resume would then leave
    // the clock stopped.
    if (paused_) return;
    paused_ = true;
    World& world = *gameObject()->world();
    timeScaleBefore_ = world.timeScale();
    world.SetTimeScale(0);
    PlayerController* pc = PlayerController::instance();
    FloatingJoystick* stick = pc ? pc->joyStick : nullptr;
    // A stick that was already paused is not claimed, so Resume leaves it paused for whoever
    // stopped it.
    pausedStick_ = stick && !stick->paused();
    if (pausedStick_) stick->SetPaused(true);
    ShowSound();
    if (panel) panel->SetActive(true);
    Log::Info("paused");
}

void PausePanel::Resume() {
    if (!paused_) return;
    paused_ = false;
    // Restores the recorded scale, not a fixed 1: a game running at 0.5 goes back to 0.5.
    gameObject()->world()->SetTimeScale(timeScaleBefore_);
    PlayerController* pc = PlayerController::instance();
    if (pausedStick_ && pc && pc->joyStick) pc->joyStick->SetPaused(false);
    pausedStick_ = false;
    if (panel) panel->SetActive(false);
    Log::Info("resumed");
}

void PausePanel::ToggleSound() {
    AudioManager* audio = AudioManager::instance();
    if (!audio) return;
    // Sound counts as off only when both mutes are set. With music muted and effects still on, a
    // tap therefore mutes both.
    const bool mute = !(audio->BgmMute() && audio->SfxMute());
    // The settings panel owns the saved switch: through it the setting is kept and its look
    // follows.
    UIManager* ui = UIManager::instance();
    if (ui && ui->settingsCanvas) {
        ui->settingsCanvas->SwitchSound(!mute);
    } else {
        audio->BgmMute(mute);
        audio->SfxMute(mute);
    }
    // Read after the mutes have changed, so the label shows the new state.
    ShowSound();
    Log::Info("sound {} from the pause panel", mute ? "off" : "on");
}

void PausePanel::Quit() {
    Log::Info("quit from the pause panel");
    Input::Of(*gameObject()->world()).RequestQuit();
}

void PausePanel::ShowSound() {
    AudioManager* audio = AudioManager::instance();
    const bool off = audio && audio->BgmMute() && audio->SfxMute();
    if (soundText) soundText->text = off ? SOUND_OFF : SOUND_ON;
}

}  // namespace bf::game
