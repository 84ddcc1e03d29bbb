#pragma once
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

namespace bf {

// A world's sound: the mixer its audio sources play into (world.Get<Audio>()). Once the world
// is playing through the sound device, the device's thread moves the voices on in real time;
// otherwise (headless runs, tests, no device) the world moves them on by each frame's time at
// the end of the frame, so one-shots end and loops wrap exactly as they would be heard.
class Audio : public Subsystem {
  public:
    explicit Audio(World& world);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    AudioMixer& mixer() { return mixer_; }
    // Opens the sound device if needed and plays this world through it. False when no device
    // opens (with one log line from the device): the world goes on silently.
    bool StartDevice(const AudioDeviceOptions& options = {});
    // Stops playing through the device (the device stays open for others).
    void StopDevice();
    bool playingThroughDevice() const;

    void OnPhase(Phase phase, float dt) override;

    // The current world's audio, or null without a world.
    static Audio* Current();

  private:
    AudioMixer mixer_;
};

}  // namespace bf
