#pragma once
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace bf {

// How one channel of the mixer plays.
struct AudioChannelSettings {
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed, 0..AudioMixer::MAX_PITCH
    bool mute = false;    // silent, but time goes on
    bool paused = false;  // silent and held
};

// The engine's own mixer: every sound a world plays, summed into one stereo stream. Each audio
// source owns a channel with a volume, a pitch, a mute flag and a pause flag; a channel plays
// its own clip (once or looping) and any number of one-shots on top, all at the channel's
// volume and pitch. The sound device pulls samples with Render() on its own thread; without a
// device the world moves the voices on with Advance(), so clips still end on time.
//
// Thread-safe: every call takes the mixer's lock.
class AudioMixer {
  public:
    static constexpr int DEFAULT_FREQUENCY = 44100;
    // Highest pitch a channel takes; a pitch of 0 holds its voices where they are.
    static constexpr float MAX_PITCH = 3.0f;

    using Channel = uint32_t;

    using Settings = AudioChannelSettings;

    explicit AudioMixer(int frequency = DEFAULT_FREQUENCY);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Output sample frames per second.
    int frequency() const;
    void SetFrequency(int frequency);

    Channel AddChannel(const Settings& settings = {});
    // Stops the channel's voices and forgets it.
    void RemoveChannel(Channel channel);
    void Configure(Channel channel, const Settings& settings);

    // Plays `clip` as the channel's own sound from `startSeconds`, replacing the one it had.
    void Play(Channel channel, AudioClipPtr clip, bool loop, float startSeconds = 0.0f);
    void SetLoop(Channel channel, bool loop);
    // Plays `clip` once on top of whatever the channel plays, at volumeScale times its volume.
    void PlayOneShot(Channel channel, AudioClipPtr clip, float volumeScale = 1.0f);
    // Stops the channel's own sound and its one-shots.
    void Stop(Channel channel);

    // The channel's own sound is playing (paused counts as playing).
    bool IsPlaying(Channel channel) const;
    // Seconds into the channel's own clip (0 when it plays nothing).
    float Time(Channel channel) const;
    void SetTime(Channel channel, float seconds);
    // Sounds the channel plays now: its own clip plus its one-shots.
    int VoiceCount(Channel channel) const;
    int voiceCount() const;
    // The clips the channel sounds now, its own clip first.
    std::vector<AudioClipPtr> Voices(Channel channel) const;

    // Mixes the next `frames` stereo frames into `out` (2 * frames floats, overwritten) and
    // moves every voice on. Volume changes ramp across the block, so per-frame fades make no
    // clicks. The sum is not clipped.
    void Render(float* out, int frames);
    // Moves every voice on by `seconds` without making sound.
    void Advance(double seconds);

  private:
    struct Voice {
        AudioClipPtr clip;
        Channel channel;
        double position;  // in clip frames
        float volumeScale;
        bool loop;
        bool own;  // the channel's own sound, not a one-shot
    };
    struct ChannelData {
        Settings settings;
        float appliedGain = 0.0f;  // gain the last block ended at
    };

    float TargetGain(const Settings& s) const { return s.mute || s.paused ? 0.0f : s.volume; }
    // Moves a voice on by `frames` of the clip; false once it has played out.
    static bool Step(Voice& v, double frames);
    Voice* OwnVoice(Channel channel);
    const Voice* OwnVoice(Channel channel) const;
    void DropFinished();

    mutable std::mutex mutex_;
    int frequency_;
    Channel nextChannel_ = 1;
    std::unordered_map<Channel, ChannelData> channels_;
    std::vector<Voice> voices_;
};

}  // namespace bf
