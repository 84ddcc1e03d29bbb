/*
 * The tests turn note names, sound recipes and music patterns into clips and measure the resulting
 * samples. Synthesize renders tones placed in seconds, while SynthesizeLoop lays a track's pattern
 * out in beats and renders its instrument for the notes. Pitch is measured by counting zero
 * crossings and loudness by the peak, so most checks allow a small tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace bf {

namespace {
float Peak(const AudioClip& c) {
    float p = 0;
    for (float s : c.data()) p = std::max(p, std::abs(s));
    return p;
}

// Upward zero crossings between two times: the frequency, counted over a second.
int Crossings(const AudioClip& c, float from, float to) {
    int n = 0;
    // Times become sample indices, and `to` must not lie past the clip's end. The loop starts at a
    // + 1 because it looks at the sample before. Silence counts as nothing, since a crossing needs
    // a value below zero first.
    int a = static_cast<int>(from * c.frequency()), b = static_cast<int>(to * c.frequency());
    for (int i = a + 1; i < b; ++i)
        if (c.data()[i - 1] < 0 && c.data()[i] >= 0) ++n;
    return n;
}

// The last envelope value is the release, which sounds after `duration`: a tone of 0.5 s lasts
// 0.55 s here.
Tone Sine(float start, float duration, float hz) {
    Tone t;
    t.start = start;
    t.duration = duration;
    t.frequency = hz;
    t.envelope = {0.01f, 0.0f, 1.0f, 0.05f};
    return t;
}
}  // namespace

struct NoteCase {
    const char* note;
    bool valid;
    float hz;
};

class SynthNotes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(SynthNotes, NamesTurnIntoFrequencies) {
    float hz = -1;
    EXPECT_EQ(NoteFrequency(GetParam().note, hz), GetParam().valid);
    if (GetParam().valid) {
        // The tolerance is relative, a hundredth of a percent, so it suits 16 Hz as well as 15804
        // Hz.
        EXPECT_NEAR(hz, GetParam().hz, GetParam().hz * 1e-4f);
    }
}

// The octave belongs to the letter, so Cb4 is a semitone below C4, at 246.94 Hz. A#4 and Bb4 are
// the same pitch. Letters must be capitals, and the octave is a single digit, which rules out C10.
INSTANTIATE_TEST_SUITE_P(Cases, SynthNotes,
                         ::testing::Values(NoteCase{"A4", true, 440.0f}, NoteCase{"C4", true, 261.6256f},
                                           NoteCase{"A#4", true, 466.1638f}, NoteCase{"Bb4", true, 466.1638f},
                                           NoteCase{"C0", true, 16.3516f}, NoteCase{"B9", true, 15804.27f},
                                           NoteCase{"Cb4", true, 246.9417f}, NoteCase{"H4", false, 0},
                                           NoteCase{"c4", false, 0}, NoteCase{"C", false, 0},
                                           NoteCase{"C10", false, 0}, NoteCase{"C#", false, 0},
                                           NoteCase{"", false, 0}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and can't
                             // be empty, so '#' becomes 's' and the empty note gets a word.
                             std::string n = info.param.note;
                             for (char& c : n)
                                 if (c == '#') c = 's';
                             return n.empty() ? std::string("Empty") : n;
                         });

TEST(Synth, ToneLastsItsDurationAndReleaseAtItsPitch) {
    SoundRecipe r;
    r.name = "beep";
    r.tones = {Sine(0.1f, 0.5f, 440.0f)};
    AudioClipPtr clip = Synthesize(r);
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->channels(), 1);
    // Start 0.1 + duration 0.5 + release 0.05 = 0.65 s, give or take two samples of rounding.
    EXPECT_NEAR(clip->length(), 0.65f, 2.0f / 44100);
    EXPECT_EQ(clip->data()[100], 0.0f);  // silent before its start
    // 0.4 s at 440 Hz is 176 cycles. The window lies inside the held part, clear of attack and
    // release.
    EXPECT_NEAR(Crossings(*clip, 0.2f, 0.6f), 176, 1);
    EXPECT_NEAR(Peak(*clip), 0.5f, 0.01f);
}

TEST(Synth, SweepEndsAnOctaveUp) {
    SoundRecipe r;
    Tone t = Sine(0, 1.0f, 220.0f);
    t.sweep = 12;
    // Without a release the clip ends at exactly 1 s, so the last tenth measured below is the top
    // of the sweep.
    t.envelope.release = 0;
    r.tones = {t};
    AudioClipPtr clip = Synthesize(r);
    // Pitch rises evenly in semitones: about 226 Hz over the first tenth, 428 over the last.
    EXPECT_NEAR(Crossings(*clip, 0.0f, 0.1f), 23, 2);
    EXPECT_NEAR(Crossings(*clip, 0.9f, 1.0f), 43, 2);
}

TEST(Synth, LoudSumsAreScaledDownAndRendersRepeatExactly) {
    SoundRecipe r;
    r.name = "loud";
    r.gain = 3.0f;
    Tone noise = Sine(0, 0.3f, 3000.0f);
    noise.wave = Waveform::Noise;
    r.tones = {Sine(0, 0.3f, 440.0f), Sine(0, 0.3f, 660.0f), noise};
    LogCapture log;
    AudioClipPtr a = Synthesize(r);
    EXPECT_LE(Peak(*a), 0.98f + 1e-6f);
    EXPECT_GT(Peak(*a), 0.9f);
    EXPECT_TRUE(log.Contains("loud peaked"));
    // One of the tones is noise, so equal data means the noise too comes out the same on every
    // render.
    EXPECT_EQ(Synthesize(r)->data(), a->data());
}

TEST(Synth, EveryWaveformSoundsAndNonsenseValuesStayQuiet) {
    for (Waveform w :
         {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise}) {
        SoundRecipe r;
        Tone t = Sine(0, 0.2f, 300.0f);
        t.wave = w;
        // 300 Hz lies between the two filter limits, so the filters must leave enough of each
        // waveform to pass 0.1.
        t.lowPass = 4000;
        t.highPass = 100;
        r.tones = {t};
        EXPECT_GT(Peak(*Synthesize(r)), 0.1f) << static_cast<int>(w);
    }
    SoundRecipe bad;
    // An infinite duration or release must be bounded for Synthesize to return at all, and one NaN
    // let through would spoil the samples it touches. The negative sample rate falls back to
    // 44100.
    Tone t = Sine(NAN, INFINITY, -5.0f);
    t.envelope = {NAN, -1.0f, 4.0f, INFINITY};
    bad.tones = {t, Sine(-1.0f, 0.1f, NAN)};
    bad.frequency = -3;
    bad.gain = NAN;
    AudioClipPtr clip = Synthesize(bad);
    EXPECT_EQ(clip->frequency(), 44100);
    for (float s : clip->data()) ASSERT_TRUE(std::isfinite(s));
}

TEST(Synth, LoopIsWholeBeatsAndRingsRoundItsEnd) {
    MusicRecipe m;
    m.name = "loop";
    m.bpm = 120;
    m.beats = 4;
    MusicTrack t;
    t.instrument = Sine(0, 0, 0);
    t.instrument.envelope = {0.001f, 0.0f, 1.0f, 0.2f};
    t.stepBeats = 1;
    t.gate = 1;
    t.pattern = ". . . A4";  // the last beat's release runs past the end
    m.tracks = {t};
    AudioClipPtr clip = SynthesizeLoop(m);
    // 4 beats at 120 a minute are 2 s. The release doesn't lengthen the clip; it is mixed in at
    // the start.
    ASSERT_EQ(clip->samples(), 2 * 44100);
    EXPECT_GT(Peak(*clip), 0.3f);
    // The tail is at the start, and the seam has no jump.
    EXPECT_GT(std::abs(clip->data()[2000]), 0.0f);
    // The note ends with the loop and its 0.2 s tail covers the first 8820 samples. Sample 2000 is
    // therefore in the tail, while 22040 is past it, in a rest.
    EXPECT_EQ(clip->data()[44100 / 2 - 10], 0.0f);
    float seam = std::abs(clip->data().back() - clip->data().front());
    EXPECT_LT(seam, 0.1f);
}

TEST(Synth, PatternsHoldRepeatAndTreatStrangeTokensAsRests) {
    MusicRecipe m;
    m.name = "song";
    m.bpm = 60;
    m.beats = 4;
    MusicTrack t;
    t.instrument = Sine(0, 0, 0);
    t.instrument.envelope = {0.001f, 0.0f, 1.0f, 0.0f};
    t.stepBeats = 1;
    t.gate = 1;
    t.pattern = "A4 - zz";
    m.tracks = {t};
    LogCapture log;
    AudioClipPtr clip = SynthesizeLoop(m);
    // The pattern has three steps for four beats, so it starts again on the last one. The bad
    // token is reported once.
    EXPECT_EQ(log.Count("\"zz\" is not a note"), 1);
    // Beats: A4 held two, the bad token a rest, then the pattern again from A4.
    EXPECT_NEAR(Crossings(*clip, 0.0f, 2.0f), 880, 2);
    // The window keeps 0.05 s away from the notes on both sides, so their edges don't count.
    EXPECT_EQ(Crossings(*clip, 2.05f, 2.95f), 0);
    EXPECT_NEAR(Crossings(*clip, 3.0f, 4.0f), 440, 2);
}

TEST(Synth, XPlaysTheInstrumentsOwnPitch) {
    MusicRecipe m;
    m.bpm = 60;
    m.beats = 1;
    MusicTrack t;
    t.instrument = Sine(0, 0, 100.0f);
    t.instrument.envelope = {0.001f, 0.0f, 1.0f, 0.0f};
    t.stepBeats = 1;
    t.gate = 1;
    t.pattern = "x";
    m.tracks = {t};
    // One beat at 60 a minute lasts 1 s, so the crossings counted are the instrument's own 100 Hz.
    EXPECT_NEAR(Crossings(*SynthesizeLoop(m), 0.0f, 1.0f), 100, 1);
}

}  // namespace bf
