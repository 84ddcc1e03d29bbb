#pragma once
#include <memory>
#include <string>
#include <vector>

namespace bf {

// A piece of sound held in memory: float samples in [-1, 1], one or two channels interleaved,
// at its own sample rate. Clips never change once made, so the sound thread can read them while
// the game plays them; they are shared (std::shared_ptr) by every source that plays them.
class AudioClip {
  public:
    // `data` holds channels * frames samples; a trailing partial frame is dropped.
    AudioClip(std::string name, int frequency, int channels, std::vector<float> data);

    const std::string& name() const { return name_; }
    // Sample frames per second.
    int frequency() const { return frequency_; }
    // 1 (mono, played on both sides) or 2 (stereo).
    int channels() const { return channels_; }
    // Sample frames (one sample per channel each).
    int samples() const { return frames_; }
    // Seconds at pitch 1.
    float length() const;
    const std::vector<float>& data() const { return data_; }
    // Sample of `channel` at `frame` (channel 1 of a mono clip reads channel 0).
    float Sample(int frame, int channel) const {
        return data_[static_cast<size_t>(frame) * static_cast<size_t>(channels_) +
                     static_cast<size_t>(channel < channels_ ? channel : 0)];
    }

  private:
    std::string name_;
    int frequency_;
    int channels_;
    int frames_;
    std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace bf
