/*
 * Holds a source's settings and passes them on to a channel of its world's mixer. The channel is
 * made by the first Play or PlayOneShot that gets through on an enabled source in a world; until
 * then the setters only change the stored settings, which AddChannel then takes over. OnDestroy
 * gives the channel back.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"

namespace bf {

AudioMixer* AudioSource::Mixer() {
    if (!mixer_ && gameObject() && gameObject()->world()) {
        mixer_ = &gameObject()->world()->Get<Audio>().mixer();
        channel_ = mixer_->AddChannel(settings_);
    }
    return mixer_;
}

void AudioSource::Push() {
    if (mixer_) mixer_->Configure(channel_, settings_);
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    // Playing a null clip drops just the source's own voice; Stop would also cut its one-shots.
    if (mixer_ && mixer_->IsPlaying(channel_)) mixer_->Play(channel_, nullptr, false);
}

void AudioSource::SetVolume(float volume) {
    // std::clamp lets NaN through, so it is refused here; infinities end up at 0 or 1.
    if (std::isnan(volume)) return;
    settings_.volume = std::clamp(volume, 0.0f, 1.0f);
    Push();
}

void AudioSource::SetPitch(float pitch) {
    if (std::isnan(pitch)) return;
    settings_.pitch = std::clamp(pitch, 0.0f, AudioMixer::MAX_PITCH);
    Push();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (mixer_) mixer_->SetLoop(channel_, loop);
}

void AudioSource::SetMute(bool mute) {
    settings_.mute = mute;
    Push();
}

void AudioSource::Play() {
    if (!clip_ || !isActiveAndEnabled() || !Mixer()) return;
    // Starting the clip ends a pause, which also lets go of the one-shots held by it.
    settings_.paused = false;
    Push();
    mixer_->Play(channel_, clip_, loop_);
}

void AudioSource::Stop() {
    settings_.paused = false;
    if (!mixer_) return;
    Push();
    mixer_->Stop(channel_);
}

void AudioSource::Pause() {
    // Holds the one-shots too; one started during the pause waits at its beginning until UnPause
    // or Play.
    settings_.paused = true;
    Push();
}

void AudioSource::UnPause() {
    settings_.paused = false;
    Push();
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled() || !Mixer()) return;
    mixer_->PlayOneShot(channel_, clip, volumeScale);
}

bool AudioSource::isPlaying() const {
    // The mixer counts a paused clip as playing, so the pause is checked here.
    return mixer_ && !settings_.paused && mixer_->IsPlaying(channel_);
}

float AudioSource::time() const {
    return mixer_ ? mixer_->Time(channel_) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (mixer_) mixer_->SetTime(channel_, seconds);
}

int AudioSource::voiceCount() const {
    return mixer_ ? mixer_->VoiceCount(channel_) : 0;
}

std::vector<AudioClipPtr> AudioSource::playingClips() const {
    return mixer_ ? mixer_->Voices(channel_) : std::vector<AudioClipPtr>{};
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // The world's audio outlives its objects, so the channel can still be given back.
    if (mixer_) mixer_->RemoveChannel(channel_);
    mixer_ = nullptr;
}

}  // namespace bf
