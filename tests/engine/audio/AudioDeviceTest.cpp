/*
 * The tests run the process-wide audio device on the "dummy" driver and check how a World's Audio
 * attaches to it, lets go of it and manages without it. Audio opens the device through
 * StartDevice; from then on the device's own thread pulls blocks, which moves the sources on
 * without any world step. Because the device is shared static state that outlives a World, each
 * test closes it at the end through a guard.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace bf {

namespace {
constexpr float DT = 1.0f / 60;

// The sample count is truncated to whole samples: 0.25 s gives 11025, exactly 15 world frames of
// 735 samples.
AudioClipPtr Tone(float seconds) {
    return std::make_shared<AudioClip>("tone", 44100, 1,
                                       std::vector<float>(static_cast<size_t>(seconds * 44100), 0.25f));
}

int AudioLines(const LogCapture& log) {
    int n = 0;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    for (const LogLine& l : log.lines())
        if (l.text.rfind("audio:", 0) == 0) ++n;
    return n;
}

AudioDeviceOptions Driver(const char* name) {
    AudioDeviceOptions o;
    o.driver = name;
    return o;
}

// Closes the device whatever a test did with it.
struct DeviceGuard {
    // Declared first in a test, the guard is destroyed last, after the world and its Audio. It
    // also runs when an ASSERT returns early, so the next test starts with the device closed.
    ~DeviceGuard() { AudioDevice::Close(); }
};
}  // namespace

TEST(AudioDevice, OpensWithTheDummyDriverAndPullsFromTheWorld) {
    DeviceGuard guard;
    LogCapture log;
    World world;
    Audio& audio = world.Get<Audio>();
    ASSERT_TRUE(audio.StartDevice(Driver("dummy"))) << AudioDevice::LastError();
    EXPECT_TRUE(AudioDevice::IsOpen());
    EXPECT_EQ(AudioDevice::DriverName(), "dummy");
    EXPECT_EQ(AudioDevice::Frequency(), 44100);
    EXPECT_TRUE(audio.playingThroughDevice());
    EXPECT_EQ(AudioLines(log), 1);
    EXPECT_TRUE(log.Contains("dummy"));

    auto* source = world.CreateObject("music")->AddComponent<AudioSource>();
    source->SetClip(Tone(0.5f));
    source->SetLoop(true);
    source->Play();
    // The device's own thread pulls blocks; give it a generous while to pull its first ones.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // 4096 frames are about 93 ms at 44100 Hz. The deadline turns a device that never pulls into a
    // failed check rather than a hang.
    while (AudioDevice::FramesPlayed() < 4096 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(AudioDevice::FramesPlayed(), 4096u);
    EXPECT_GT(source->time(), 0.0f);
    EXPECT_TRUE(source->isPlaying());

    // A second open is the same device, without another line.
    EXPECT_TRUE(AudioDevice::Open());
    EXPECT_EQ(AudioLines(log), 1);
    audio.StopDevice();
    EXPECT_FALSE(audio.playingThroughDevice());
    EXPECT_EQ(AudioDevice::attached(), nullptr);
}

TEST(AudioDevice, WorldGoingAwayLeavesTheDevicePlayingSilence) {
    DeviceGuard guard;
    {
        // The inner scope destroys the world before the checks below. The device must have dropped
        // its pointer to that world's Audio by then, yet stay open.
        World world;
        ASSERT_TRUE(world.Get<Audio>().StartDevice(Driver("dummy")));
        EXPECT_NE(AudioDevice::attached(), nullptr);
    }
    EXPECT_EQ(AudioDevice::attached(), nullptr);
    EXPECT_TRUE(AudioDevice::IsOpen());
}

TEST(AudioDevice, WithoutADeviceTheGameGoesOnSilentlyWithOneLogLine) {
    DeviceGuard guard;
    LogCapture log;
    World world;
    Audio& audio = world.Get<Audio>();
    EXPECT_FALSE(audio.StartDevice(Driver("no-such-sound-driver")));
    EXPECT_FALSE(AudioDevice::IsOpen());
    EXPECT_FALSE(audio.playingThroughDevice());
    EXPECT_FALSE(AudioDevice::LastError().empty());
    ASSERT_EQ(AudioLines(log), 1);
    EXPECT_TRUE(log.Contains("the game goes on without sound"));

    // Sound keeps its timing without a device: a 0.25 s one-shot ends after 15 frames.
    auto* source = world.CreateObject("sfx")->AddComponent<AudioSource>();
    source->PlayOneShot(Tone(0.25f));
    source->PlayOneShot(Tone(0.25f));
    EXPECT_EQ(source->voiceCount(), 2);
    // 14 steps reach 0.233 s, just short of the end; the 15th reaches 0.25 s and ends both voices
    // together.
    for (int i = 0; i < 14; ++i) world.Step(DT);
    EXPECT_EQ(source->voiceCount(), 2);
    world.Step(DT);
    EXPECT_EQ(source->voiceCount(), 0);
    source->SetMute(true);
    source->SetClip(Tone(1.0f));
    source->Play();
    // Half of the 1 s clip has passed, so a muted source still counts as playing.
    world.Run(0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(AudioLines(log), 1);
}

TEST(AudioDevice, TheEnvironmentChoosesTheDriverWhenNoneIsGiven) {
    // The test suite runs with SDL_AUDIODRIVER=dummy.
    const char* env = std::getenv("SDL_AUDIODRIVER");
    // The null test must come first, since a std::string can't be built from a null pointer.
    if (!env || std::string(env) != "dummy") GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy";
    DeviceGuard guard;
    ASSERT_TRUE(AudioDevice::Open()) << AudioDevice::LastError();
    EXPECT_EQ(AudioDevice::DriverName(), "dummy");
}

}  // namespace bf
