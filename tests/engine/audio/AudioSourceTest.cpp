/*
 * The tests check AudioSource as game code uses it, with the world's steps as the clock and no
 * device started. A source passes its clip, one-shots and settings on to the mixer in the world's
 * Audio, and each Step or Run moves those voices by game time. Clip lengths are whole world
 * frames, so the step on which a voice ends can be stated exactly. The last test also moves volume
 * and pitch through tweens that run in the same steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTweens.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace bf {

namespace {
constexpr float DT = 1.0f / 60;

// A clip of whole frames of the world: `frames` / 60 seconds.
AudioClipPtr Clip(const char* name, int frames) {
    // At 600 samples a second one world frame is 10 samples, so a 6-frame clip has 60 samples and
    // lasts 0.1 s.
    return std::make_shared<AudioClip>(name, 600, 1,
                                       std::vector<float>(static_cast<size_t>(frames) * 10, 0.5f));
}

// Members are initialised in the order they are declared, and each initialiser uses the one before
// it: world, then go, then source. Keep that order.
struct SourceScene : ::testing::Test {
    World world;
    GameObject* go = world.CreateObject("speaker");
    AudioSource* source = go->AddComponent<AudioSource>();
};
}  // namespace

TEST_F(SourceScene, OneShotsOfOneFrameOverlapAndEndOnTime) {
    auto coin = Clip("coin", 6);
    auto bell = Clip("bell", 12);
    source->PlayOneShot(coin);
    source->PlayOneShot(coin);
    source->PlayOneShot(bell);
    EXPECT_EQ(source->voiceCount(), 3);
    EXPECT_FALSE(source->isPlaying());  // one-shots are not the source's own clip
    for (int i = 0; i < 6; ++i) world.Step(DT);
    // ASSERT rather than EXPECT, because the next line indexes the list. Both coins have ended
    // after 6 steps, and the bell has 6 more to go.
    ASSERT_EQ(source->playingClips().size(), 1u);
    EXPECT_EQ(source->playingClips()[0], bell);
    for (int i = 0; i < 6; ++i) world.Step(DT);
    EXPECT_EQ(source->voiceCount(), 0);
}

TEST_F(SourceScene, PlayRestartsAndLoopsUntilStopped) {
    source->SetClip(Clip("music", 30));
    source->SetLoop(true);
    source->Play();
    // 1.25 s over a 0.5 s loop is two full passes and 0.25 s of the third.
    world.Run(1.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-4);
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    source->PlayOneShot(Clip("shot", 60));
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->voiceCount(), 0);
}

TEST_F(SourceScene, ANewClipStopsTheOldOneButNotTheOneShots) {
    source->SetClip(Clip("old", 60));
    source->Play();
    source->PlayOneShot(Clip("shot", 60));
    source->SetClip(Clip("new", 60));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->voiceCount(), 1);
    source->Play();
    // The source's own clip comes first in the list, although the one-shot began earlier.
    EXPECT_EQ(source->playingClips()[0]->name(), "new");
    source->SetClip(nullptr);
    source->Play();  // nothing to play: quietly nothing
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceScene, MutedSourceKeepsTimeAndPausedSourceHoldsIt) {
    source->SetClip(Clip("music", 60));
    source->SetMute(true);
    source->Play();
    world.Run(0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-4);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // These 2 s would end the 1 s clip twice over if pausing didn't hold it. After UnPause the
    // remaining 0.5 s plays out.
    world.Run(2.0f);
    source->UnPause();
    EXPECT_NEAR(source->time(), 0.5f, 1e-4);
    world.Run(0.5f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceScene, DisablingStopsAndAnInactiveSourceStaysSilent) {
    source->SetClip(Clip("music", 60));
    source->Play();
    source->PlayOneShot(Clip("shot", 60));
    go->SetActive(false);
    EXPECT_EQ(source->voiceCount(), 0);
    // Playing on an inactive object starts no voice.
    source->Play();
    source->PlayOneShot(Clip("shot", 60));
    EXPECT_EQ(source->voiceCount(), 0);
    // Set before activation, so that becoming active starts the clip.
    source->playOnAwake = true;
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(SourceScene, VolumeAndPitchStayInRange) {
    struct Case {
        float set, volume, pitch;
    };
    // One input goes to both setters to show their different ranges, 0 to 1 for volume and 0 to 3
    // for pitch: 2.0 becomes volume 1 but stays pitch 2.
    for (Case c :
         {Case{-1.0f, 0.0f, 0.0f}, Case{0.4f, 0.4f, 0.4f}, Case{2.0f, 1.0f, 2.0f}, Case{7.0f, 1.0f, 3.0f}}) {
        source->SetVolume(c.set);
        source->SetPitch(c.set);
        EXPECT_FLOAT_EQ(source->volume(), c.volume) << c.set;
        EXPECT_FLOAT_EQ(source->pitch(), c.pitch) << c.set;
    }
}

TEST_F(SourceScene, DestroyingTheObjectGivesItsChannelBack) {
    source->SetClip(Clip("music", 600));
    source->Play();
    source->PlayOneShot(Clip("shot", 600));
    // The mixer belongs to the world's Audio, so this reference stays valid after the object is
    // destroyed.
    AudioMixer& mixer = world.Get<Audio>().mixer();
    EXPECT_EQ(mixer.voiceCount(), 2);
    world.Destroy(go);
    world.Step(DT);
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(SourceScene, FadeAndPitchTweensMoveTheSource) {
    source->SetVolume(1.0f);
    DOFade(source, 0.0f, 0.5f).SetEase(Ease::Linear);
    DOPitch(source, 2.0f, 1.0f).SetEase(Ease::Linear);
    // 15 steps are 0.25 s: half of the fade, 1 to 0.5, and a quarter of the pitch change, 1 to
    // 1.25.
    for (int i = 0; i < 15; ++i) world.Step(DT);
    EXPECT_NEAR(source->volume(), 0.5f, 1e-4);
    EXPECT_NEAR(source->pitch(), 1.25f, 1e-4);
    for (int i = 0; i < 15; ++i) world.Step(DT);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    // The fade finished at 0.5 s and no longer counts, so just one tween is left to kill.
    EXPECT_EQ(Tweens::Kill(source), 1);  // the pitch tween, still going
    world.Destroy(go);
    world.Step(DT);
    // Fading a null source gives back an inactive tween instead of crashing.
    EXPECT_FALSE(DOFade(nullptr, 1.0f, 1.0f).IsActive());
}

}  // namespace bf
