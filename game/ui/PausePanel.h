#pragma once
#include "engine/core/Component.h"

namespace bf {
class Button;
class Text;
}  // namespace bf

namespace bf::game {

// The desktop's pause: Escape opens it and closes it again. While it shows, the game's clock
// stands still and the stick is let go; it offers to resume, to switch the sound on or off and
// to quit the game.
class PausePanel : public Component {
  public:
    static constexpr const char* SOUND_ON = "SOUND: ON";
    static constexpr const char* SOUND_OFF = "SOUND: OFF";

    GameObject* panel = nullptr;
    Button* resumeButton = nullptr;
    Button* soundButton = nullptr;
    Button* quitButton = nullptr;
    Text* soundText = nullptr;

    bool paused() const { return paused_; }
    void Pause();
    void Resume();
    // Music and effects together, through the audio manager's mutes.
    void ToggleSound();
    // Ends the game as the window's close button does.
    void Quit();

    void Start() override;
    void Update() override;

  private:
    void ShowSound();
    bool paused_ = false;
    bool pausedStick_ = false;  // the stick was paused by this panel, not by a lift ride
    float timeScaleBefore_ = 1.0f;
};

}  // namespace bf::game
