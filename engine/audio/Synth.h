#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

// The engine's synthesiser: the game's sounds and music are made from recipes (tones with
// waveforms, envelopes, pitch sweeps, vibrato and filters; music as note patterns per track)
// rather than loaded from files. Recipes are content; rendering them is done here.
namespace bf {

enum class Waveform {
    Sine,
    Square,  // pulse of `duty` width
    Triangle,
    Saw,
    Noise,  // a new random level `frequency` times a second: hiss when high, rumble when low
};

// Loudness over one tone, in seconds; `sustain` is the level held after the decay (0..1).
struct Envelope {
    float attack = 0.005f;
    float decay = 0.08f;
    float sustain = 0.6f;
    float release = 0.08f;
};

// One synthesised note. It sounds from `start` for `duration` seconds and then for the
// envelope's release.
struct Tone {
    Waveform wave = Waveform::Sine;
    float start = 0.0f;
    float duration = 0.1f;
    float frequency = 440.0f;  // Hz at the start
    float sweep = 0.0f;        // semitones the pitch moves over the whole note (+12: an octave up)
    float volume = 0.5f;
    float duty = 0.5f;          // share of a square's cycle spent high
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // semitones either way
    float lowPass = 0.0f;       // cut-off in Hz, 0 for none
    float highPass = 0.0f;      // cut-off in Hz, 0 for none
    Envelope envelope;
};

// A sound effect: tones laid over each other, then `gain`. A sum that would clip is scaled
// down to just under full scale.
struct SoundRecipe {
    std::string name;
    int frequency = 44100;
    float gain = 1.0f;
    uint32_t seed = 1;  // noise
    std::vector<Tone> tones;
};

// One voice of a music loop. `instrument` gives the sound (its frequency is what an "x" plays;
// its start and duration are ignored). The pattern is one token per step of `stepBeats` beats:
// a note ("C4", "F#3", "Bb2", octaves 0 to 9), "x" for the instrument's own frequency, "." for
// a rest, "-" to hold the note before it one more step. A pattern shorter than the loop
// repeats. Each note is held `gate` of its steps, then released.
struct MusicTrack {
    Tone instrument;
    std::string pattern;
    float stepBeats = 0.5f;
    float gate = 0.85f;
};

// A music loop of `beats` beats at `bpm`. Notes ringing past the end carry on at the start,
// so the loop plays round without a seam.
struct MusicRecipe {
    std::string name;
    int frequency = 44100;
    float bpm = 120.0f;
    float beats = 16.0f;
    float gain = 1.0f;
    uint32_t seed = 1;
    std::vector<MusicTrack> tracks;
};

AudioClipPtr Synthesize(const SoundRecipe& recipe);
AudioClipPtr SynthesizeLoop(const MusicRecipe& recipe);

// Frequency of a note name in equal temperament, A4 = 440 Hz. False for anything else.
bool NoteFrequency(std::string_view note, float& hz);

// Seconds from a tone's start until it falls silent.
float ToneLength(const Tone& tone);

}  // namespace bf
