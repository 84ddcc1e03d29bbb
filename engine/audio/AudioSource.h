#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace bf {

// Plays sound from an object: its own clip (Play, once or looping) and one-shots on top
// (PlayOneShot, any number at once), all at the source's volume and pitch. Muting silences
// everything the source plays while time goes on; pausing holds it. Disabling the source or
// its object stops it. Volume is kept in [0, 1] and pitch in [0, 3].
class AudioSource : public Component {
  public:
    // Plays the clip when the source is enabled (scene start included).
    bool playOnAwake = false;

    const AudioClipPtr& clip() const { return clip_; }
    // A different clip stops the one playing (one-shots go on); Play starts the new one.
    void SetClip(AudioClipPtr clip);
    float volume() const { return settings_.volume; }
    void SetVolume(float volume);
    float pitch() const { return settings_.pitch; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return settings_.mute; }
    void SetMute(bool mute);

    // Starts the clip from the beginning (again, if it was playing). Quietly nothing without a
    // clip or while the source is disabled.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever is playing, at volumeScale times the source's volume.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

    // The clip is playing (not paused, not stopped, not played out).
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);
    // Sounds playing now: the clip (if playing) and the one-shots.
    int voiceCount() const;
    // The clips sounding now, the source's own first, then the one-shots in the order played.
    std::vector<AudioClipPtr> playingClips() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    AudioMixer* Mixer();
    void Push();

    AudioClipPtr clip_;
    AudioMixer::Settings settings_;
    bool loop_ = false;
    AudioMixer* mixer_ = nullptr;
    AudioMixer::Channel channel_ = 0;
};

}  // namespace bf
