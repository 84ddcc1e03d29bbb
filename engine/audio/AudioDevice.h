#pragma once
#include <cstdint>
#include <string>

namespace bf {

class AudioMixer;

struct AudioDeviceOptions {
    // SDL audio driver to use ("pulseaudio", "alsa", "dummy", ...); empty lets SDL choose,
    // which honours the SDL_AUDIODRIVER environment variable.
    std::string driver;
    int frequency = 44100;
    // Sample frames per device block: the latency of a sound's start.
    int bufferFrames = 1024;
};

// The computer's sound output, opened through SDL_mixer. One per process. The device pulls
// its samples from the mixer attached to it; the engine mixes every voice itself, because
// SDL_mixer's own channels cannot change a sound's pitch. When no device opens the game goes
// on silently: Open says why in exactly one log line and every sound call still works.
class AudioDevice {
  public:
    // True when the device is open (now, or from an earlier call). A failure closes what was
    // half opened and logs one line.
    static bool Open(const AudioDeviceOptions& options = {});
    static void Close();
    static bool IsOpen();
    // The SDL driver in use, and the output format the mixer must produce.
    static std::string DriverName();
    static int Frequency();
    // Why the last Open failed (empty after a success).
    static std::string LastError();

    // The mixer the device plays; null plays silence. The mixer must stay alive until it is
    // detached (Detach waits for a block being mixed to finish).
    static void Attach(AudioMixer* mixer);
    // Detaches `mixer` if it is the one attached.
    static void Detach(AudioMixer* mixer);
    static AudioMixer* attached();
    // Sample frames the device has pulled since it opened (it runs on its own thread).
    static uint64_t FramesPlayed();
};

}  // namespace bf
