/*
 * Turns recipes into mono clips by adding up tones sample by sample. Synthesize and SynthesizeLoop
 * both size a buffer, pass tones to RenderTone and finish with LimitPeak; the first makes the
 * buffer long enough for the latest release, the second fixes it to the loop's length and lets
 * tails wrap to the start. One noise generator, seeded by the recipe, runs through the tones in
 * order, so adding or moving a tone can change the noise of those after it.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "engine/core/Log.h"

namespace bf {

namespace {
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
// Peak a rendered sum is brought down to when it would clip.
constexpr float MAX_PEAK = 0.98f;

// Small deterministic generator for noise, so a recipe always renders the same clip.
struct Noise {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits over 2^23 give 0 up to just under 2, shifted to [-1, 1).
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

// Softens a waveform's jump at phase 0 (band-limited steps, so high notes do not buzz).
float PolyBlep(float t, float dt) {
    // Within one step after the jump the correction goes from -1 to 0, and within one step before
    // it from 0 to 1; halfway in, it is -0.25 and 0.25. A dt of 0 meets neither branch, so nothing
    // is divided by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Release starts from the level reached when the note is let go, not from sustain: with attack
// 0.1, held 0.05 and release 0.2, it falls from 0.5 and is at 0.25 when t is 0.15. A zero attack
// or decay skips its branch and so its division.
float EnvelopeLevel(const Envelope& e, float t, float held) {
    auto attackDecay = [&e](float u) {
        if (u < e.attack) return u / e.attack;
        u -= std::max(e.attack, 0.0f);
        if (u < e.decay) return 1.0f + (e.sustain - 1.0f) * (u / e.decay);
        return e.sustain;
    };
    if (t < held) return attackDecay(t);
    float from = attackDecay(held);
    if (e.release <= 0.0f) return 0.0f;
    float r = (t - held) / e.release;
    return r >= 1.0f ? 0.0f : from * (1.0f - r);
}

Tone Sanitised(Tone t) {
    auto finite = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    t.start = std::max(0.0f, finite(t.start, 0.0f));
    t.duration = std::max(0.0f, finite(t.duration, 0.0f));
    t.frequency = std::max(0.0f, finite(t.frequency, 0.0f));
    t.sweep = finite(t.sweep, 0.0f);
    t.volume = finite(t.volume, 0.0f);
    t.duty = std::clamp(finite(t.duty, 0.5f), 0.01f, 0.99f);
    t.vibratoRate = std::max(0.0f, finite(t.vibratoRate, 0.0f));
    t.vibratoDepth = finite(t.vibratoDepth, 0.0f);
    t.lowPass = std::max(0.0f, finite(t.lowPass, 0.0f));
    t.highPass = std::max(0.0f, finite(t.highPass, 0.0f));
    Envelope& e = t.envelope;
    e.attack = std::max(0.0f, finite(e.attack, 0.0f));
    e.decay = std::max(0.0f, finite(e.decay, 0.0f));
    e.sustain = std::clamp(finite(e.sustain, 0.0f), 0.0f, 1.0f);
    e.release = std::max(0.0f, finite(e.release, 0.0f));
    return t;
}

// Adds one tone into `out`, starting at frame `first`; frames past the end wrap round when
// `wrap` is set (music loops) and are dropped otherwise.
void RenderTone(const Tone& raw, int rate, Noise& noise, std::vector<float>& out, int64_t first, bool wrap) {
    const Tone t = Sanitised(raw);
    const float length = ToneLength(t);
    const int64_t frames = static_cast<int64_t>(std::ceil(length * static_cast<float>(rate)));
    const int64_t size = static_cast<int64_t>(out.size());
    if (size == 0) return;
    const float invRate = 1.0f / static_cast<float>(rate);
    // One-pole filter weights: 1000 Hz at a rate of 44100 gives about 0.133. Without a low-pass
    // the weight 1 passes the wave through; without a high-pass 0 turns that stage off.
    const float lpA = t.lowPass > 0 ? 1.0f - std::exp(-TWO_PI * t.lowPass * invRate) : 1.0f;
    const float hpA = t.highPass > 0 ? 1.0f - std::exp(-TWO_PI * t.highPass * invRate) : 0.0f;
    float phase = 0.0f, lp = 0.0f, hpLow = 0.0f, held = noise.Next();
    for (int64_t i = 0; i < frames; ++i) {
        int64_t at = first + i;
        if (at >= size) {
            if (!wrap) break;
            at %= size;
        }
        const float time = static_cast<float>(i) * invRate;
        const float progress = length > 0 ? time / length : 0.0f;
        // The sweep is spread over the whole tone, release included: 440 Hz with a sweep of 12 is
        // 6 semitones up halfway, about 622 Hz.
        float semis = t.sweep * progress;
        if (t.vibratoRate > 0) semis += t.vibratoDepth * std::sin(TWO_PI * t.vibratoRate * time);
        const float hz = t.frequency * std::exp2(semis / 12.0f);
        const float dt = std::min(hz * invRate, 0.5f);
        float v = 0.0f;
        switch (t.wave) {
            case Waveform::Sine:
                v = std::sin(TWO_PI * phase);
                break;
            case Waveform::Square: {
                v = phase < t.duty ? 1.0f : -1.0f;
                v += PolyBlep(phase, dt);
                // Distance past the falling edge, wrapped into one cycle: duty 0.25 at phase 0.1
                // gives -0.15, so 0.85.
                float down = phase - t.duty;
                if (down < 0) down += 1.0f;
                v -= PolyBlep(down, dt);
                break;
            }
            case Waveform::Triangle:
                v = 1.0f - 4.0f * std::abs(phase - 0.5f);
                break;
            case Waveform::Saw:
                v = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
                break;
            case Waveform::Noise:
                v = held;
                break;
        }
        phase += hz * invRate;
        // floor takes off whole cycles, since a frequency above the rate passes more than one in a
        // frame. Noise gets a new value only here, so its frequency sets how often it changes.
        if (phase >= 1.0f) {
            phase -= std::floor(phase);
            if (t.wave == Waveform::Noise) held = noise.Next();
        }
        lp += lpA * (v - lp);
        v = lp;
        if (hpA > 0) {
            // hpLow follows the slow part of the signal, and taking it away leaves the high part.
            hpLow += hpA * (v - hpLow);
            v -= hpLow;
        }
        out[static_cast<size_t>(at)] += v * t.volume * EnvelopeLevel(t.envelope, time, t.duration);
    }
}

void LimitPeak(std::vector<float>& data, float gain, const std::string& name) {
    float peak = 0.0f;
    for (float& s : data) {
        s *= gain;
        peak = std::max(peak, std::abs(s));
    }
    // Scales the whole clip instead of cutting peaks, which keeps the wave's shape: a peak of 1.4
    // gives a factor of 0.7. Quieter clips are not raised.
    if (peak > MAX_PEAK) {
        float scale = MAX_PEAK / peak;
        for (float& s : data) s *= scale;
        Log::Info("audio: {} peaked at {:.2f} and was scaled down to stay clean", name, peak);
    }
}

int ValidRate(int rate) {
    return rate >= 8000 && rate <= 192000 ? rate : 44100;
}
}  // namespace

float ToneLength(const Tone& tone) {
    float d = std::isfinite(tone.duration) ? std::max(0.0f, tone.duration) : 0.0f;
    float r = std::isfinite(tone.envelope.release) ? std::max(0.0f, tone.envelope.release) : 0.0f;
    return d + r;
}

// Counts semitones from A4: C#5 is 12 + 1 - 9 = 4, so 440 * 2^(4/12), about 554 Hz. On false, hz
// is untouched.
bool NoteFrequency(std::string_view note, float& hz) {
    static constexpr int SEMITONE[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note.size() > 3) return false;
    char letter = note[0];
    if (letter < 'A' || letter > 'G') return false;
    int semitone = SEMITONE[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    // The length test comes first, so a name such as A# that ends before its octave is refused
    // without reading past it.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '9') return false;
    int octave = note[i] - '0';
    int fromA4 = (octave - 4) * 12 + semitone - 9;
    hz = 440.0f * std::exp2(static_cast<float>(fromA4) / 12.0f);
    return true;
}

AudioClipPtr Synthesize(const SoundRecipe& recipe) {
    const int rate = ValidRate(recipe.frequency);
    float end = 0.0f;
    for (const Tone& t : recipe.tones)
        if (std::isfinite(t.start)) end = std::max(end, std::max(0.0f, t.start) + ToneLength(t));
    std::vector<float> data(static_cast<size_t>(std::ceil(end * static_cast<float>(rate))), 0.0f);
    Noise noise{recipe.seed};
    for (const Tone& t : recipe.tones) {
        if (!std::isfinite(t.start)) continue;
        RenderTone(t, rate, noise, data,
                   static_cast<int64_t>(std::max(0.0f, t.start) * static_cast<float>(rate)), false);
    }
    LimitPeak(data, std::isfinite(recipe.gain) ? recipe.gain : 0.0f, recipe.name);
    return std::make_shared<AudioClip>(recipe.name, rate, 1, std::move(data));
}

AudioClipPtr SynthesizeLoop(const MusicRecipe& recipe) {
    const int rate = ValidRate(recipe.frequency);
    const double bpm = std::isfinite(recipe.bpm) && recipe.bpm > 0 ? recipe.bpm : 120.0;
    const double beats = std::isfinite(recipe.beats) && recipe.beats > 0 ? recipe.beats : 16.0;
    const double beatSeconds = 60.0 / bpm;
    // 16 beats at 120 a minute are 8 s, or 352800 frames at 44100 Hz.
    const int64_t loopFrames = std::llround(beats * beatSeconds * rate);
    std::vector<float> data(static_cast<size_t>(loopFrames), 0.0f);
    Noise noise{recipe.seed};

    for (size_t k = 0; k < recipe.tracks.size(); ++k) {
        const MusicTrack& track = recipe.tracks[k];
        std::vector<std::string> steps;
        std::istringstream in(track.pattern);
        for (std::string token; in >> token;) steps.push_back(token);
        const double stepBeats =
            std::isfinite(track.stepBeats) && track.stepBeats > 0 ? track.stepBeats : 0.5;
        if (steps.empty()) continue;
        const float gate = std::isfinite(track.gate) ? std::clamp(track.gate, 0.05f, 1.0f) : 0.85f;
        // The small addition makes a quotient of 2.9999999999 count as 3 steps. 16 beats in steps
        // of 0.5 are 32, so a pattern of 8 tokens runs four times.
        const int64_t stepCount = static_cast<int64_t>(std::floor(beats / stepBeats + 1e-9));
        bool complained = false;
        for (int64_t s = 0; s < stepCount; ++s) {
            const std::string& token = steps[static_cast<size_t>(s) % steps.size()];
            if (token == "." || token == "-") continue;
            // An x keeps the instrument's own frequency. Its duration is replaced below and its
            // start is not used, as the step decides the place.
            Tone note = track.instrument;
            if (token != "x" && !NoteFrequency(token, note.frequency)) {
                if (!complained)
                    Log::Warning("audio: {} track {}: \"{}\" is not a note; it is played as a rest",
                                 recipe.name, k + 1, token);
                complained = true;
                continue;
            }
            // Each following - lengthens the note, also across the pattern's repeat but not past
            // the loop's end: A4 - - . holds 3 steps, which at 0.5 beats, 120 bpm and gate 0.85 is
            // 0.6375 s before the release.
            int64_t held = 1;
            while (s + held < stepCount && steps[static_cast<size_t>(s + held) % steps.size()] == "-") ++held;
            note.duration = static_cast<float>(static_cast<double>(held) * stepBeats * beatSeconds * gate);
            // Worked out from the step number instead of added up, so rounding does not build up
            // over the loop.
            int64_t first = std::llround(static_cast<double>(s) * stepBeats * beatSeconds * rate);
            RenderTone(note, rate, noise, data, first, true);
        }
    }
    LimitPeak(data, std::isfinite(recipe.gain) ? recipe.gain : 0.0f, recipe.name);
    return std::make_shared<AudioClip>(recipe.name, rate, 1, std::move(data));
}

}  // namespace bf
