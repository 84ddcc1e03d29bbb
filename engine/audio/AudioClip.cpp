/*
 * Stores samples as a playable clip, replacing an unusable rate or channel count and logging it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace bf {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> data)
    : name_(std::move(name)),
      frequency_(frequency > 0 ? frequency : 44100),
      channels_(std::clamp(channels, 1, 2)),
      data_(std::move(data)) {
    if (frequency <= 0 || channels < 1 || channels > 2)
        Log::Warning(
            "audio clip {}: {} Hz with {} channels is not playable as given; using {} Hz, {} channels", name_,
            frequency, channels, frequency_, channels_);
    // Integer division drops a partial frame: 7 stereo samples give 3 frames, and the resize cuts
    // the data to 6 so both counts agree.
    frames_ = static_cast<int>(data_.size() / static_cast<size_t>(channels_));
    data_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels_));
}

float AudioClip::length() const {
    return static_cast<float>(frames_) / static_cast<float>(frequency_);
}

}  // namespace bf
