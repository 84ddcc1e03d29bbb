/*
 * Keeps a flat list of voices, each tied by id to a channel whose settings are read afresh for
 * every block or time step. Game calls edit channels and voices, and Render or Advance moves the
 * voices on, all under one non-recursive lock, so the private helpers expect it to be held and
 * must not call public methods. Each voice's channel exists, because Play and PlayOneShot refuse
 * unknown ids and RemoveChannel takes the voices with it; the loops over voices rely on that when
 * they look channels up.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace bf {

namespace {
// Keeps NaN and infinity out of the mix: such a volume becomes 0 and such a pitch 1, since a NaN
// pitch would spoil the position of every voice on the channel.
AudioMixer::Settings Sanitised(AudioMixer::Settings s) {
    s.volume = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f;
    s.pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.0f, AudioMixer::MAX_PITCH) : 1.0f;
    return s;
}
}  // namespace

AudioMixer::AudioMixer(int frequency) : frequency_(frequency > 0 ? frequency : DEFAULT_FREQUENCY) {}

int AudioMixer::frequency() const {
    std::lock_guard lock(mutex_);
    return frequency_;
}

void AudioMixer::SetFrequency(int frequency) {
    std::lock_guard lock(mutex_);
    if (frequency > 0) frequency_ = frequency;
}

AudioMixer::Channel AudioMixer::AddChannel(const Settings& settings) {
    std::lock_guard lock(mutex_);
    Channel id = nextChannel_++;
    ChannelData& c = channels_[id];
    c.settings = Sanitised(settings);
    // Starting at the target gain keeps the first block from fading in from silence.
    c.appliedGain = TargetGain(c.settings);
    return id;
}

void AudioMixer::RemoveChannel(Channel channel) {
    std::lock_guard lock(mutex_);
    channels_.erase(channel);
    std::erase_if(voices_, [channel](const Voice& v) { return v.channel == channel; });
}

void AudioMixer::Configure(Channel channel, const Settings& settings) {
    std::lock_guard lock(mutex_);
    auto it = channels_.find(channel);
    // The applied gain is left alone, so the next Render ramps from the old gain to the new one.
    // An unknown id is ignored.
    if (it != channels_.end()) it->second.settings = Sanitised(settings);
}

// The pointer goes into voices_, so it is good only while the lock is held and the list is
// unchanged. Play keeps at most one own voice per channel, so the first match is the one.
AudioMixer::Voice* AudioMixer::OwnVoice(Channel channel) {
    for (Voice& v : voices_)
        if (v.own && v.channel == channel) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::OwnVoice(Channel channel) const {
    for (const Voice& v : voices_)
        if (v.own && v.channel == channel) return &v;
    return nullptr;
}

void AudioMixer::Play(Channel channel, AudioClipPtr clip, bool loop, float startSeconds) {
    std::lock_guard lock(mutex_);
    // Done before the clip is checked, so playing a null clip stops the own sound and leaves the
    // one-shots running.
    std::erase_if(voices_, [channel](const Voice& v) { return v.own && v.channel == channel; });
    if (!clip || clip->samples() == 0 || !channels_.count(channel)) return;
    double start = std::isfinite(startSeconds) ? std::max(0.0f, startSeconds) * clip->frequency() : 0.0;
    // For a one-second clip at 44100 Hz, a start of 2.5 s is frame 110250: a loop wraps to 22050,
    // while a single play lands at the end and adds no voice.
    if (start >= clip->samples()) start = loop ? std::fmod(start, clip->samples()) : clip->samples();
    if (start >= clip->samples()) return;
    voices_.push_back({std::move(clip), channel, start, 1.0f, loop, true});
}

void AudioMixer::SetLoop(Channel channel, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = OwnVoice(channel)) v->loop = loop;
}

void AudioMixer::PlayOneShot(Channel channel, AudioClipPtr clip, float volumeScale) {
    std::lock_guard lock(mutex_);
    if (!clip || clip->samples() == 0 || !channels_.count(channel)) return;
    float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    voices_.push_back({std::move(clip), channel, 0.0, scale, false, false});
}

void AudioMixer::Stop(Channel channel) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [channel](const Voice& v) { return v.channel == channel; });
}

bool AudioMixer::IsPlaying(Channel channel) const {
    std::lock_guard lock(mutex_);
    return OwnVoice(channel) != nullptr;
}

float AudioMixer::Time(Channel channel) const {
    std::lock_guard lock(mutex_);
    const Voice* v = OwnVoice(channel);
    return v ? static_cast<float>(v->position / v->clip->frequency()) : 0.0f;
}

void AudioMixer::SetTime(Channel channel, float seconds) {
    std::lock_guard lock(mutex_);
    Voice* v = OwnVoice(channel);
    if (!v || !std::isfinite(seconds)) return;
    double frames = std::max(0.0f, seconds) * v->clip->frequency();
    double length = v->clip->samples();
    // A single play moved to or past its end is put at the length, and DropFinished then removes
    // it, so IsPlaying turns false.
    v->position = frames < length ? frames : (v->loop ? std::fmod(frames, length) : length);
    DropFinished();
}

int AudioMixer::VoiceCount(Channel channel) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [channel](const Voice& v) { return v.channel == channel; }));
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

std::vector<AudioClipPtr> AudioMixer::Voices(Channel channel) const {
    std::lock_guard lock(mutex_);
    std::vector<AudioClipPtr> out;
    if (const Voice* own = OwnVoice(channel)) out.push_back(own->clip);
    for (const Voice& v : voices_)
        if (!v.own && v.channel == channel) out.push_back(v.clip);
    return out;
}

bool AudioMixer::Step(Voice& v, double frames) {
    v.position += frames;
    double length = v.clip->samples();
    if (v.position < length) return true;
    if (!v.loop) return false;
    v.position = std::fmod(v.position, length);
    return true;
}

void AudioMixer::DropFinished() {
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->samples(); });
}

void AudioMixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    std::lock_guard lock(mutex_);
    const float invFrames = 1.0f / static_cast<float>(frames);

    for (Voice& v : voices_) {
        const ChannelData& c = channels_.at(v.channel);
        // A paused voice keeps its position. The channel's applied gain still becomes 0 below, so
        // after unpausing the sound ramps up over one block.
        if (c.settings.paused) continue;
        const AudioClip& clip = *v.clip;
        const int length = clip.samples();
        const bool mono = clip.channels() == 1;
        const float* samples = clip.data().data();
        // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output moves 0.5 at pitch 1
        // and 1 at pitch 2.
        const double step = static_cast<double>(clip.frequency()) / frequency_ * c.settings.pitch;
        if (step <= 0.0) continue;  // held at pitch 0: silent, going nowhere
        const float g0 = c.appliedGain * v.volumeScale;
        const float g1 = TargetGain(c.settings) * v.volumeScale;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= length) {
                if (!v.loop) break;
                v.position = std::fmod(v.position, length);
            }
            // Reads between two neighbouring frames: position 2.25 mixes 0.75 of frame 2 with 0.25
            // of frame 3. After the last frame a loop blends towards frame 0 and a single play
            // towards silence, marked by -1.
            int a = static_cast<int>(v.position);
            int b = a + 1;
            if (b >= length) b = v.loop ? 0 : -1;
            float frac = static_cast<float>(v.position - a);
            // Using i + 1 makes the last frame land on the new gain: from 0 to 1 over 4 frames
            // gives 0.25, 0.5, 0.75, 1.
            float gain = g0 + (g1 - g0) * static_cast<float>(i + 1) * invFrames;
            if (mono) {
                float s0 = samples[a];
                float s1 = b >= 0 ? samples[b] : 0.0f;
                float v = (s0 + (s1 - s0) * frac) * gain;
                out[2 * i] += v;
                out[2 * i + 1] += v;
            } else {
                for (int ch = 0; ch < 2; ++ch) {
                    float s0 = clip.Sample(a, ch);
                    float s1 = b >= 0 ? clip.Sample(b, ch) : 0.0f;
                    out[2 * i + ch] += (s0 + (s1 - s0) * frac) * gain;
                }
            }
            v.position += step;
        }
        if (!v.loop && v.position >= length) v.position = length;
    }
    // Done after all voices, because the voices of a channel share the ramp's start.
    for (auto& [id, c] : channels_) c.appliedGain = TargetGain(c.settings);
    DropFinished();
}

void AudioMixer::Advance(double seconds) {
    // Written this way round so that NaN is refused too.
    if (!(seconds > 0)) return;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const ChannelData& c = channels_.at(v.channel);
        if (c.settings.paused) continue;
        if (!Step(v, seconds * v.clip->frequency() * c.settings.pitch)) v.position = v.clip->samples();
    }
    for (auto& [id, c] : channels_) c.appliedGain = TargetGain(c.settings);
    DropFinished();
}

}  // namespace bf
