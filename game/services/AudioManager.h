#pragma once
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace bf {
class AudioSource;
}

namespace bf::game {

// The one place that plays sound: background music, one-shot effects and one looping effect,
// each on its own source, and the game's named clips, so callers ask for "the coin sound" and
// never handle clips. The player's sound switch mutes music and effects together. Music can
// change or fade; any source's pitch can bend.
class AudioManager : public Singleton<AudioManager> {
  public:
    AudioSource* bgmPlayer = nullptr;      // background music; its clip is set in the scene
    AudioSource* sfxPlayer = nullptr;      // one-shot effects, overlapping
    AudioSource* loopSFXPlayer = nullptr;  // one looping effect at a time
    // Music volume at the end of a fade-in, and the cap of music fades.
    float bgmMaxVol = 1;

    AudioClipPtr helperPopUpClip;    // helper shop opens
    AudioClipPtr buttonSfx;          // button press
    AudioClipPtr unlockedClip;       // something unlocked
    AudioClipPtr boneSubmitClip;     // a bone handed in for gold
    AudioClipPtr dnaClip;            // DNA shot
    AudioClipPtr coinClip;           // gold coin picked up
    AudioClipPtr fullBagClip;        // bag full
    AudioClipPtr levelUpClip;        // player level-up
    AudioClipPtr dinoCompletedClip;  // a dinosaur completed

    // The running music change and music fade, and the running loop-volume, pitch and
    // music-volume tweens.
    RoutineHandle changeBGMCorou;
    RoutineHandle fadeBGMVolCorou;
    Tween loopSfxTween;
    Tween pitchTween;
    Tween bgmSfxTween;

    void Awake() override;
    // Called in the start-up order; there is nothing to prepare.
    void Initialize();
    // Restores the saved sound switch (music and effects alike), then starts the music.
    void OnLoad(const SettingsSaveData& data);
    // A new game: starts the music.
    void OnNewSave();

    bool BgmMute() const { return bgmMuted; }
    // Mutes or unmutes the music source.
    void BgmMute(bool muted);
    bool SfxMute() const { return sfxMuted; }
    // Mutes or unmutes the effects source and the loop source.
    void SfxMute(bool muted);

    void PlayGameBGM();
    // Stops the music and clears its clip.
    void StopGameBGM();

    // Plays `clip` once on the effects source, over anything already playing there.
    void PlaySFX(const AudioClipPtr& clip);
    void PlayButtonSFX();
    void PlayCoinSFX();
    void PlayHelperPopUpSFX();
    void PlayUnlockedSFX();
    void PlayBoneSubmitSFX();
    void PlayDNASFX();
    void PlayFullBagSFX();
    void PlayLevelUpSFX();
    void PlayDinoCompletedSFX();

    // Replaces the looping effect with `clip`.
    void PlayLoopSFX(const AudioClipPtr& clip);
    void StopLoopSFX();

    // Fades the music out, switches to `newBGM` and fades it in, at 1 / time volume a second
    // each way. Without a new clip the music ends stopped, its volume back at bgmMaxVol.
    // Ignored while music is muted.
    void ChangeBGMWithFade(AudioClipPtr newBGM, float time);
    // Moves the music volume to `targetVol` (at most bgmMaxVol) at 1 / time volume a second.
    // Ignored while music is muted.
    void FadeBGMVolume(float targetVol, float time);
    // Tweens the loop source's volume. Ignored while effects are muted.
    void FadeLoopSFXVolume(float targetVol, float time);
    // Tweens (or, for a time of 0 or less, sets) a source's pitch; one pitch tween runs at a time.
    void ChangeAudioSourcePitch(AudioSource* source, float targetPitch, float time);
    // Tweens the music volume and then runs `action`. Ignored while effects are muted.
    void FadeBgmSfx(float targetVol, float time, std::function<void()> action = {});

  private:
    Routine ChangeBGMRoutine(AudioClipPtr newBGM, float time);
    Routine FadeBGMVolumeRoutine(float targetVol, float time);
    void StopMusicRoutines();

    bool bgmMuted = false;
    bool sfxMuted = false;
};

}  // namespace bf::game
