/*
 * Plays music, one-shot effects and a looping effect through three audio sources, and fades them.
 * Music fades are coroutines that step the volume once a frame, and StopMusicRoutines makes a new
 * one replace the old. The loop's volume, the pitch and FadeBgmSfx use tweens, each killed before
 * its successor starts. Calls that need a missing source do nothing, and loaded settings mute the
 * sources before the music starts.
 */
#include "game/services/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTweens.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace bf::game {

namespace {
// Volume moved per frame by a fade of `time` seconds for a full swing. A time of 0 or less
// (or one too small to divide by) moves in one step: a negative rate would run the fade the
// wrong way for ever.
float FadeStep(float time) {
    // A fade of 2 seconds at 0.02 seconds a frame moves 0.01 a frame: 100 frames from 1 to 0, but
    // only 50 from 0.5.
    float step = Time::deltaTime() / time;
    return time > 0 && std::isfinite(step) ? step : std::numeric_limits<float>::infinity();
}

// The loudest a source can play: a fade aiming above it would never arrive.
constexpr float MAX_SOURCE_VOLUME = 1.0f;
}  // namespace

void AudioManager::Awake() {
    RegisterSingleton();
}

void AudioManager::Initialize() {}

void AudioManager::OnLoad(const SettingsSaveData& data) {
    SfxMute(data.soundMute);
    BgmMute(data.soundMute);
    if (data.soundMute) Log::Info("audio: the saved sound setting is off: music and effects are muted");
    PlayGameBGM();
}

void AudioManager::OnNewSave() {
    PlayGameBGM();
}

void AudioManager::BgmMute(bool muted) {
    bgmMuted = muted;
    if (bgmPlayer) bgmPlayer->SetMute(muted);
}

void AudioManager::SfxMute(bool muted) {
    sfxMuted = muted;
    if (sfxPlayer) sfxPlayer->SetMute(muted);
    if (loopSFXPlayer) loopSFXPlayer->SetMute(muted);
}

void AudioManager::PlayGameBGM() {
    if (bgmPlayer) bgmPlayer->Play();
}

void AudioManager::StopGameBGM() {
    if (!bgmPlayer) return;
    bgmPlayer->Stop();
    bgmPlayer->SetClip(nullptr);
}

void AudioManager::PlaySFX(const AudioClipPtr& clip) {
    if (!clip || !sfxPlayer) return;
    sfxPlayer->PlayOneShot(clip);
}

void AudioManager::PlayButtonSFX() {
    PlaySFX(buttonSfx);
}
void AudioManager::PlayCoinSFX() {
    PlaySFX(coinClip);
}
void AudioManager::PlayHelperPopUpSFX() {
    PlaySFX(helperPopUpClip);
}
void AudioManager::PlayUnlockedSFX() {
    PlaySFX(unlockedClip);
}
void AudioManager::PlayBoneSubmitSFX() {
    PlaySFX(boneSubmitClip);
}
void AudioManager::PlayDNASFX() {
    PlaySFX(dnaClip);
}
void AudioManager::PlayFullBagSFX() {
    PlaySFX(fullBagClip);
}
void AudioManager::PlayLevelUpSFX() {
    PlaySFX(levelUpClip);
}
void AudioManager::PlayDinoCompletedSFX() {
    PlaySFX(dinoCompletedClip);
}

void AudioManager::PlayLoopSFX(const AudioClipPtr& clip) {
    if (!clip || !loopSFXPlayer) return;
    StopLoopSFX();
    loopSFXPlayer->SetClip(clip);
    loopSFXPlayer->Play();
}

void AudioManager::StopLoopSFX() {
    if (!loopSFXPlayer) return;
    loopSFXPlayer->Stop();
    loopSFXPlayer->SetClip(nullptr);
}

// Both routines write the same source's volume. Left running together, one stepping up and one
// down, they could cancel out and neither would reach its end.
void AudioManager::StopMusicRoutines() {
    StopCoroutine(changeBGMCorou);
    StopCoroutine(fadeBGMVolCorou);
    changeBGMCorou = {};
    fadeBGMVolCorou = {};
}

void AudioManager::ChangeBGMWithFade(AudioClipPtr newBGM, float time) {
    if (bgmMuted || !bgmPlayer) return;
    StopMusicRoutines();
    changeBGMCorou = StartCoroutine(ChangeBGMRoutine(std::move(newBGM), time));
}

// Fades out, swaps the clip at silence, then fades in. Each half takes up to `time`, so a change
// from full to full volume with a time of 2 lasts about 4 seconds.
Routine AudioManager::ChangeBGMRoutine(AudioClipPtr newBGM, float time) {
    AudioSource* music = bgmPlayer;
    while (music->volume() > 0) {
        music->SetVolume(music->volume() - FadeStep(time));
        co_await NextFrame();
    }
    music->SetVolume(0);
    music->Stop();
    music->SetClip(newBGM);
    if (!newBGM) {
        // With no new music the volume is put back while nothing plays, so the next Play is not
        // silent.
        music->SetVolume(bgmMaxVol);
        changeBGMCorou = {};
        co_return;
    }
    music->Play();
    const float top = std::min(bgmMaxVol, MAX_SOURCE_VOLUME);
    while (music->volume() < top) {
        music->SetVolume(music->volume() + FadeStep(time));
        co_await NextFrame();
    }
    music->SetVolume(bgmMaxVol);
    changeBGMCorou = {};
}

void AudioManager::FadeBGMVolume(float targetVol, float time) {
    // NaN is refused because it passes through min and clamp unchanged and, with every comparison
    // false, would be written straight to the source.
    if (bgmMuted || !bgmPlayer || std::isnan(targetVol)) return;
    StopMusicRoutines();
    // Capped at bgmMaxVol, and kept where a source's volume can go, so the fade always ends.
    float target = std::clamp(std::min(targetVol, bgmMaxVol), 0.0f, MAX_SOURCE_VOLUME);
    // With bgmMaxVol at 0.6, a requested 0.8 arrives here as 0.6 and a requested -1 as 0.
    fadeBGMVolCorou = StartCoroutine(FadeBGMVolumeRoutine(target, time));
}

Routine AudioManager::FadeBGMVolumeRoutine(float targetVol, float time) {
    AudioSource* music = bgmPlayer;
    if (music->volume() >= targetVol) {
        while (music->volume() > targetVol) {
            music->SetVolume(music->volume() - FadeStep(time));
            co_await NextFrame();
        }
    } else {
        while (music->volume() < targetVol) {
            music->SetVolume(music->volume() + FadeStep(time));
            co_await NextFrame();
        }
    }
    music->SetVolume(targetVol);
    fadeBGMVolCorou = {};
}

void AudioManager::FadeLoopSFXVolume(float targetVol, float time) {
    if (sfxMuted || !loopSFXPlayer) return;
    loopSfxTween.Kill();
    loopSfxTween = DOFade(loopSFXPlayer, targetVol, time);
}

void AudioManager::ChangeAudioSourcePitch(AudioSource* source, float targetPitch, float time) {
    // Killed before the null check, so a null source still stops the running pitch change.
    pitchTween.Kill();
    if (!source) return;
    // Written as a negated test so that a NaN time also sets the pitch at once.
    if (!(time > 0)) {
        source->SetPitch(targetPitch);
        return;
    }
    pitchTween = DOPitch(source, targetPitch, time);
}

void AudioManager::FadeBgmSfx(float targetVol, float time, std::function<void()> action) {
    if (sfxMuted || !bgmPlayer) return;
    bgmSfxTween.Kill();
    bgmSfxTween = DOFade(bgmPlayer, targetVol, time);
    // `action` hangs on the tween, so the early return above drops it without a call.
    if (action) bgmSfxTween.OnComplete(std::move(action));
}

}  // namespace bf::game
