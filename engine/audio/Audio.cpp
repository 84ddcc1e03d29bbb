/*
 * Attaches a world's mixer to the sound device, or moves its voices on by frame time while it is
 * not attached; the destructor detaches because the sound thread may still be rendering from the
 * mixer.
 */
#include "engine/audio/Audio.h"

namespace bf {

Audio::Audio(World&) {}

Audio::~Audio() {
    AudioDevice::Detach(&mixer_);
}

bool Audio::StartDevice(const AudioDeviceOptions& options) {
    if (!AudioDevice::Open(options)) return false;
    AudioDevice::Attach(&mixer_);
    return true;
}

void Audio::StopDevice() {
    AudioDevice::Detach(&mixer_);
}

bool Audio::playingThroughDevice() const {
    return AudioDevice::attached() == &mixer_;
}

void Audio::OnPhase(Phase phase, float dt) {
    if (phase == Phase::Destroy && !playingThroughDevice()) mixer_.Advance(dt);
}

Audio* Audio::Current() {
    World* w = World::Current();
    return w ? &w->Get<Audio>() : nullptr;
}

}  // namespace bf
