/*
 * Keeps one process-wide device state that the game opens, closes and attaches a mixer to, while
 * SDL's sound thread pulls blocks from it through FillBlock. The state's mutex guards the mixer
 * pointer and is held for a whole block, so once Attach or Detach has replaced a mixer, that mixer
 * is no longer being rendered. Open must come before Attach if the mixer is to take on the
 * device's rate.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace bf {

namespace {
struct DeviceState {
    std::mutex mutex;  // guards `mixer` against the sound thread
    AudioMixer* mixer = nullptr;
    bool open = false;
    int frequency = 0;
    std::string driver;
    std::string lastError;
    std::atomic<uint64_t> framesPlayed{0};
};

DeviceState& State() {
    static DeviceState s;
    return s;
}

// Runs on SDL's sound thread: fills one block of interleaved stereo floats.
void SDLCALL FillBlock(void*, Uint8* stream, int len) {
    DeviceState& s = State();
    auto* out = reinterpret_cast<float*>(stream);
    // The length comes in bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
    int frames = len / static_cast<int>(2 * sizeof(float));
    {
        std::lock_guard lock(s.mutex);
        if (s.mixer) {
            s.mixer->Render(out, frames);
            // A hard limit keeps a pile of loud one-shots from wrapping around.
            for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
        } else {
            std::fill(out, out + 2 * frames, 0.0f);
        }
    }
    s.framesPlayed += static_cast<uint64_t>(frames);
}

bool Fail(DeviceState& s, std::string reason) {
    s.lastError = std::move(reason);
    Log::Warning("audio: no sound device could be opened ({}); the game goes on without sound", s.lastError);
    return false;
}
}  // namespace

bool AudioDevice::Open(const AudioDeviceOptions& options) {
    DeviceState& s = State();
    if (s.open) return true;
    // The hint overrides the environment variable and is reset right after the init, so a later
    // Open without a driver lets SDL choose again.
    if (!options.driver.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
    int init = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!options.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (init != 0) return Fail(s, SDL_GetError());
    const char* driver = SDL_GetCurrentAudioDriver();
    s.driver = driver ? driver : "";
    // No format changes allowed: SDL converts to whatever the hardware wants, so the mixer
    // always makes stereo floats at the asked rate.
    int frequency = options.frequency > 0 ? options.frequency : 44100;
    int buffer = std::clamp(options.bufferFrames, 64, 16384);
    if (Mix_OpenAudioDevice(frequency, AUDIO_F32SYS, 2, buffer, nullptr, 0) != 0) {
        std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Fail(s, s.driver.empty() ? reason : s.driver + ": " + reason);
    }
    Mix_AllocateChannels(0);
    s.open = true;
    s.frequency = frequency;
    s.lastError.clear();
    s.framesPlayed = 0;
    // Hooked last, once the state is set: from here FillBlock runs on the sound thread, giving
    // silence while no mixer is attached.
    Mix_HookMusic(FillBlock, nullptr);
    Log::Info("audio: sound through the {} driver at {} Hz, {} frames a block", s.driver, frequency, buffer);
    return true;
}

void AudioDevice::Close() {
    DeviceState& s = State();
    if (!s.open) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
    // Taken only after the hook is gone: SDL_mixer holds its audio lock while FillBlock waits for
    // this mutex, so holding it across the calls above could deadlock.
    std::lock_guard lock(s.mutex);
    s.mixer = nullptr;
}

bool AudioDevice::IsOpen() {
    return State().open;
}

std::string AudioDevice::DriverName() {
    return State().open ? State().driver : std::string();
}

int AudioDevice::Frequency() {
    return State().open ? State().frequency : 0;
}

std::string AudioDevice::LastError() {
    return State().lastError;
}

void AudioDevice::Attach(AudioMixer* mixer) {
    DeviceState& s = State();
    // Set before the pointer is handed over, so the first block pulled is already mixed at the
    // device's rate.
    if (mixer && s.open) mixer->SetFrequency(s.frequency);
    std::lock_guard lock(s.mutex);
    s.mixer = mixer;
}

void AudioDevice::Detach(AudioMixer* mixer) {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    // Another world's mixer may have been attached since, and it must keep playing.
    if (s.mixer == mixer) s.mixer = nullptr;
}

AudioMixer* AudioDevice::attached() {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    return s.mixer;
}

uint64_t AudioDevice::FramesPlayed() {
    return State().framesPlayed;
}

}  // namespace bf
