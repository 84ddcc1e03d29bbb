/*
 * The tests drive AudioMixer directly, with no device or world, and compare the rendered samples
 * with values worked out by hand. A test adds a channel, starts the channel's own clip with Play
 * or overlapping voices with PlayOneShot, then moves time on with Render or, without output, with
 * Advance. Both clocks move the same voices, so positions and voice counts can be checked after
 * either. Clips with a constant level show gain, and ramps show position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioMixer.h"

namespace bf {

namespace {
// The mixer runs at 1000 frames a second in these tests, so frames and milliseconds agree.
constexpr int RATE = 1000;

AudioClipPtr Constant(float level, int frames, int rate = RATE) {
    return std::make_shared<AudioClip>("constant", rate, 1, std::vector<float>(frames, level));
}

// Frames 0, 1, 2, ... as the sample values (a ramp, to see where a voice is).
AudioClipPtr Ramp(int frames, int rate = RATE) {
    // The values go far beyond 1, so tests with a ramp rely on Render not clamping its output.
    std::vector<float> data(frames);
    for (int i = 0; i < frames; ++i) data[i] = static_cast<float>(i);
    return std::make_shared<AudioClip>("ramp", rate, 1, std::move(data));
}

// Configure takes a whole set of settings, not a change to one of them. A plain Settings()
// therefore also unmutes, unpauses and restores full volume and normal pitch.
AudioChannelSettings Settings(float volume = 1.0f, float pitch = 1.0f, bool mute = false,
                              bool paused = false) {
    AudioChannelSettings s;
    s.volume = volume;
    s.pitch = pitch;
    s.mute = mute;
    s.paused = paused;
    return s;
}

std::vector<float> Render(AudioMixer& m, int frames) {
    // Output is interleaved stereo: frame i has its left sample at 2 * i and its right one at 2 *
    // i + 1. The -99 fill makes any sample that Render fails to write stand out.
    std::vector<float> out(2 * frames, -99.0f);
    m.Render(out.data(), frames);
    return out;
}

// Frames a voice sounds before it plays out, rendering one frame at a time.
int FramesUntilSilent(AudioMixer& m, AudioMixer::Channel ch, int limit = 10000) {
    int n = 0;
    // The limit ends the count for a voice that never finishes, such as a looping or paused one. A
    // channel with no voices gives 0.
    while (m.VoiceCount(ch) > 0 && n < limit) {
        Render(m, 1);
        ++n;
    }
    return n;
}
}  // namespace

TEST(AudioMixer, OneShotsOverlapAndEachEndsOnItsOwn) {
    AudioMixer m(RATE);
    auto ch = m.AddChannel();
    m.PlayOneShot(ch, Constant(0.25f, 100));
    m.PlayOneShot(ch, Constant(0.25f, 40));
    EXPECT_EQ(m.VoiceCount(ch), 2);
    auto both = Render(m, 40);
    EXPECT_FLOAT_EQ(both[0], 0.5f);   // left
    EXPECT_FLOAT_EQ(both[1], 0.5f);   // right: mono plays on both sides
    EXPECT_FLOAT_EQ(both[78], 0.5f);  // last frame of the short one
    EXPECT_EQ(m.VoiceCount(ch), 1);
    // Index 118 is the left sample of frame 59, the 100th and last frame of the long clip.
    auto one = Render(m, 60);
    EXPECT_FLOAT_EQ(one[0], 0.25f);
    EXPECT_FLOAT_EQ(one[118], 0.25f);
    EXPECT_EQ(m.VoiceCount(ch), 0);
    EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.0f);
}

TEST(AudioMixer, PlayReplacesTheOwnClipButLeavesOneShots) {
    AudioMixer m(RATE);
    auto ch = m.AddChannel();
    auto shot = Constant(0.1f, 500);
    m.PlayOneShot(ch, shot);
    m.Play(ch, Constant(0.2f, 500), false);
    m.Play(ch, Constant(0.3f, 500), false);
    EXPECT_EQ(m.VoiceCount(ch), 2);
    // 0.1 from the one-shot plus 0.3 from the second Play; the 0.2 clip was replaced, or the sum
    // would be 0.6.
    EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.4f);
    // Unlike Play, Stop ends the one-shots too.
    m.Stop(ch);
    EXPECT_EQ(m.VoiceCount(ch), 0);
    EXPECT_FALSE(m.IsPlaying(ch));
}

TEST(AudioMixer, MuteSilencesWhileTimeGoesOn) {
    AudioMixer m(RATE);
    auto ch = m.AddChannel(Settings(1.0f, 1.0f, true, false));
    m.Play(ch, Ramp(100), false);
    auto out = Render(m, 60);
    for (float s : out) EXPECT_EQ(s, 0.0f);
    EXPECT_NEAR(m.Time(ch), 0.060f, 1e-6);
    m.Configure(ch, Settings(1.0f, 1.0f, false, false));
    // Unmuting ramps up across the next block from silence, at frame 60 of the clip.
    auto back = Render(m, 10);
    // Index 18 is the block's last frame, clip frame 69 at full gain. The first frame, clip frame
    // 60, has only a tenth of the gain, about 6, well under the limit of 12. After 70 of 100
    // frames, 30 are left.
    EXPECT_NEAR(back[18], 69.0f, 1e-4);
    EXPECT_LT(back[0], 60.0f * 0.2f);
    EXPECT_EQ(FramesUntilSilent(m, ch), 30);
}

TEST(AudioMixer, PauseHoldsEverythingInPlace) {
    AudioMixer m(RATE);
    auto ch = m.AddChannel();
    m.Play(ch, Constant(0.5f, 100), false);
    m.PlayOneShot(ch, Constant(0.5f, 100));
    Render(m, 30);
    m.Configure(ch, Settings(1.0f, 1.0f, false, true));
    // Neither clock may move a paused channel: 500 rendered frames and a whole second of Advance
    // leave both voices at frame 30, with 70 to go.
    Render(m, 500);
    m.Advance(1.0);
    EXPECT_EQ(m.VoiceCount(ch), 2);
    EXPECT_NEAR(m.Time(ch), 0.030f, 1e-6);
    m.Configure(ch, Settings());
    EXPECT_EQ(FramesUntilSilent(m, ch), 70);
}

TEST(AudioMixer, LoopWrapsAndStopsOnlyWhenTold) {
    AudioMixer m(RATE);
    auto ch = m.AddChannel();
    m.Play(ch, Ramp(10), true);
    // 25 frames are two passes of 10 and half of a third, so output frame 24 is clip frame 4 and
    // the position is then 5.
    auto out = Render(m, 25);
    EXPECT_FLOAT_EQ(out[2 * 9], 9.0f);
    EXPECT_FLOAT_EQ(out[2 * 10], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 24], 4.0f);
    EXPECT_TRUE(m.IsPlaying(ch));
    EXPECT_NEAR(m.Time(ch), 0.005f, 1e-6);
    // 100 s are 100000 frames, exactly 10000 passes, so the position is still 5 and five frames
    // remain once looping is off.
    m.Advance(100.0);
    EXPECT_TRUE(m.IsPlaying(ch));
    // A loop switched off plays out the pass it is in.
    m.SetLoop(ch, false);
    EXPECT_EQ(FramesUntilSilent(m, ch), 5);
}

// A voice moves pitch * clipRate / RATE clip frames for each output frame, and a started frame
// counts as a whole one. Pitch 10 is held to 3, so 100 / 3 = 33.3 gives 34. At twice the rate and
// half the pitch the step is 1 again, giving 100.
struct PitchCase {
    const char* name;
    float pitch;
    int clipRate;
    int expectedFrames;  // output frames a 100-frame clip lasts
};

class AudioMixerPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(AudioMixerPitch, ClipLastsItsLengthOverPitch) {
    const PitchCase& c = GetParam();
    AudioMixer m(RATE);
    auto ch = m.AddChannel(Settings(1.0f, c.pitch, false, false));
    m.PlayOneShot(ch, Constant(0.5f, 100, c.clipRate));
    EXPECT_EQ(FramesUntilSilent(m, ch), c.expectedFrames);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioMixerPitch,
                         ::testing::Values(PitchCase{"Normal", 1.0f, RATE, 100},
                                           PitchCase{"Double", 2.0f, RATE, 50},
                                           PitchCase{"Half", 0.5f, RATE, 200},
                                           PitchCase{"AboveMaximumIsThree", 10.0f, RATE, 34},
                                           PitchCase{"ClipAtHalfTheRate", 1.0f, RATE / 2, 200},
                                           PitchCase{"ClipAtTwiceTheRateAndHalfPitch", 0.5f, 2 * RATE, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioMixer, PitchBetweenSamplesInterpolates) {
    AudioMixer m(RATE);
    auto ch = m.AddChannel(Settings(1.0f, 0.5f, false, false));
    m.Play(ch, Ramp(10), false);
    // At half pitch the voice stands at 0, 0.5, 1 and 1.5. On a ramp, linear interpolation gives
    // exactly those numbers; taking the nearest sample would give only whole ones.
    auto out = Render(m, 4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    EXPECT_FLOAT_EQ(out[4], 1.0f);
    EXPECT_FLOAT_EQ(out[6], 1.5f);
}

TEST(AudioMixer, VolumeChangesRampAcrossOneBlock) {
    AudioMixer m(RATE);
    auto ch = m.AddChannel(Settings(1.0f, 1.0f, false, false));
    m.Play(ch, Constant(1.0f, 1000), false);
    // This block is rendered at full volume first, so the ramp below has a known level to start
    // from.
    Render(m, 10);
    m.Configure(ch, Settings(0.0f, 1.0f, false, false));
    auto out = Render(m, 10);
    // From full towards silence in even steps, silent at the block's end: no click.
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[2 * i], 1.0f - 0.1f * static_cast<float>(i + 1), 1e-5) << i;
    EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.0f);
    // A sound started on a quiet channel starts at the channel's volume at once.
    m.Configure(ch, Settings(0.5f, 1.0f, false, false));
    // One block completes the channel's own ramp from 0 to 0.5. Without it the clip would still be
    // ramping in the frame checked below.
    Render(m, 1);
    m.PlayOneShot(ch, Constant(1.0f, 10), 0.5f);
    // The clip gives 1.0 * 0.5, and the one-shot 1.0 * 0.5 * 0.5 = 0.25, because its own volume
    // multiplies the channel's.
    EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.5f + 0.25f);
}

TEST(AudioMixer, StereoClipsKeepTheirSides) {
    AudioMixer m(RATE);
    auto ch = m.AddChannel();
    m.PlayOneShot(
        ch, std::make_shared<AudioClip>("stereo", RATE, 2, std::vector<float>{0.25f, -0.5f, 0.25f, -0.5f}));
    auto out = Render(m, 2);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
    EXPECT_EQ(m.VoiceCount(ch), 0);
}

TEST(AudioMixer, AdvanceMovesVoicesOnInSilence) {
    AudioMixer m(RATE);
    auto ch = m.AddChannel(Settings(1.0f, 2.0f, false, false));
    m.Play(ch, Constant(0.5f, 1000), false);  // 1 s long: 0.5 s at pitch 2
    m.PlayOneShot(ch, Constant(0.5f, 250));   // 0.125 s at pitch 2
    // 0.0625 s at pitch 2 uses 125 clip frames, half of the one-shot. The times are exact binary
    // fractions, so the ends don't depend on rounding.
    m.Advance(0.0625);
    EXPECT_EQ(m.VoiceCount(ch), 2);
    m.Advance(0.0625);
    EXPECT_EQ(m.VoiceCount(ch), 1);
    // Time is the position in the clip, not the time elapsed: 0.125 s at pitch 2 is 0.25 s.
    EXPECT_FLOAT_EQ(m.Time(ch), 0.25f);
    m.Advance(0.125);
    EXPECT_TRUE(m.IsPlaying(ch));
    m.Advance(0.25);
    EXPECT_FALSE(m.IsPlaying(ch));
}

TEST(AudioMixer, RemovedChannelsAndEmptyClipsPlayNothing) {
    AudioMixer m(RATE);
    auto ch = m.AddChannel();
    m.PlayOneShot(ch, nullptr);
    // A clip with no frames must start no voice, just like a null one.
    m.PlayOneShot(ch, Constant(0.5f, 0));
    m.Play(ch, nullptr, true);
    EXPECT_EQ(m.VoiceCount(ch), 0);
    m.Play(ch, Constant(0.5f, 100), true);
    m.RemoveChannel(ch);
    // The handle of a removed channel may still be used: the call starts nothing. voiceCount()
    // counts over the whole mixer, so a voice left behind anywhere would show.
    m.PlayOneShot(ch, Constant(0.5f, 100));
    EXPECT_EQ(m.voiceCount(), 0);
    EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.0f);
}

TEST(AudioMixer, SetTimeSeeksTheOwnClip) {
    AudioMixer m(RATE);
    auto ch = m.AddChannel();
    m.Play(ch, Ramp(100), true, 0.02f);
    EXPECT_NEAR(Render(m, 1)[0], 20.0f, 1e-4);
    // 0.25 s is frame 250, and 250 modulo 100 is 50.
    m.SetTime(ch, 0.25f);  // past the end of a loop: wraps
    EXPECT_FLOAT_EQ(Render(m, 1)[0], 50.0f);
    m.SetLoop(ch, false);
    m.SetTime(ch, 5.0f);  // past the end, not looping: played out
    EXPECT_FALSE(m.IsPlaying(ch));
}

}  // namespace bf
