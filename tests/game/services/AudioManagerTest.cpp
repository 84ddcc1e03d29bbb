/*
 * Drives the sound manager on its own in a bare world, with three sources and made-up clips in
 * place of the game scene's content. The tests call the manager, step the world a counted number
 * of frames and read back clips, volumes, pitches, voices and mute flags from the sources. Frame
 * counts stand for time at 60 frames a second, so they depend on the clip lengths and fade times
 * chosen beside them. The parameterised suites run one body over a table of calls, each on a fresh
 * fixture.
 */
#include "game/services/AudioManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

using namespace bf;
using namespace bf::game;

namespace {
constexpr float DT = 1.0f / 60;

// A mono clip of constant samples at 1000 a second, so its length is exact: the default 2 s is
// 2000 samples, or 120 frames of the test's step.
AudioClipPtr Clip(const char* name, float seconds = 2.0f) {
    return std::make_shared<AudioClip>(name, 1000, 1,
                                       std::vector<float>(static_cast<size_t>(seconds * 1000), 0.5f));
}

// An audio manager with its three sources and a clip in every slot, as the game scene has it.
struct AudioScene : ::testing::Test {
    World world;
    AudioManager* audio = nullptr;
    AudioClipPtr music = Clip("music", 10), other = Clip("other", 10);

    // The manager is wired by hand and no frame is stepped here, so each test decides what happens
    // first. The music clip is set on its source but not started.
    AudioScene() {
        GameObject* go = world.CreateObject("AudioManager");
        audio = go->AddComponent<AudioManager>();
        audio->bgmPlayer = Source("BGM", true);
        audio->sfxPlayer = Source("SFX", false);
        audio->loopSFXPlayer = Source("LoopSFX", true);
        audio->bgmPlayer->SetClip(music);
        audio->helperPopUpClip = Clip("helperPopUp");
        audio->buttonSfx = Clip("button");
        audio->unlockedClip = Clip("unlocked");
        audio->boneSubmitClip = Clip("boneSubmit");
        audio->dnaClip = Clip("dna");
        audio->coinClip = Clip("coin");
        audio->fullBagClip = Clip("fullBag");
        audio->levelUpClip = Clip("levelUp");
        audio->dinoCompletedClip = Clip("dinoCompleted");
    }
    // Parents the source to the manager's object, so the manager must have been created before
    // this is called.
    AudioSource* Source(const char* name, bool loop) {
        auto* s = world.CreateObject(name, audio->transform())->AddComponent<AudioSource>();
        s->SetLoop(loop);
        return s;
    }
    AudioSource& bgm() { return *audio->bgmPlayer; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(DT);
    }
    // Asks for more than finished routines: the manager must also have cleared both of its
    // handles, so a stale handle left after a fade fails the check.
    bool MusicRoutinesDone() const {
        return !audio->changeBGMCorou && !audio->fadeBGMVolCorou &&
               !world.IsRoutineRunning(audio->changeBGMCorou) &&
               !world.IsRoutineRunning(audio->fadeBGMVolCorou);
    }
    // Names in the order the clips were started, with repeats kept, so a test can tell two voices
    // of one clip from a single one.
    std::vector<std::string> EffectsPlaying() {
        std::vector<std::string> names;
        for (const auto& c : audio->sfxPlayer->playingClips()) names.push_back(c->name());
        return names;
    }
};
}  // namespace

TEST_F(AudioScene, TheMusicWaitsForTheSaveAndANewGameStartsIt) {
    // Initialising and stepping alone must leave the music silent. It waits for word of the save,
    // because only then is it known whether the sound is switched off.
    audio->Initialize();
    Frames(10);
    EXPECT_FALSE(bgm().isPlaying());
    audio->OnNewSave();
    EXPECT_TRUE(bgm().isPlaying());
    EXPECT_FALSE(audio->BgmMute());
    EXPECT_FALSE(audio->SfxMute());
}

TEST_F(AudioScene, TheSavedSoundSwitchMutesEverySourceAndThenTheMusicStarts) {
    // The same manager loads twice, muted and then unmuted, so the second pass also shows that
    // loading clears an earlier mute.
    for (bool soundMute : {true, false}) {
        SettingsSaveData saved;
        saved.soundMute = soundMute;
        // Set to the opposite of the sound switch, so that mixing up the two settings would fail
        // in both passes.
        saved.vibrationMute = !soundMute;
        audio->OnLoad(saved);
        EXPECT_EQ(audio->BgmMute(), soundMute);
        EXPECT_EQ(audio->SfxMute(), soundMute);
        EXPECT_EQ(bgm().mute(), soundMute);
        EXPECT_EQ(audio->sfxPlayer->mute(), soundMute);
        EXPECT_EQ(audio->loopSFXPlayer->mute(), soundMute);
        EXPECT_TRUE(bgm().isPlaying());
    }
}

// The effects switch governs both the one-shot source and the loop source, while the music switch
// touches the music alone.
TEST_F(AudioScene, TheTwoSwitchesMuteTheirOwnSources) {
    audio->BgmMute(true);
    EXPECT_TRUE(bgm().mute());
    EXPECT_FALSE(audio->sfxPlayer->mute());
    EXPECT_FALSE(audio->loopSFXPlayer->mute());
    audio->BgmMute(false);
    audio->SfxMute(true);
    EXPECT_FALSE(bgm().mute());
    EXPECT_TRUE(audio->sfxPlayer->mute());
    EXPECT_TRUE(audio->loopSFXPlayer->mute());
    EXPECT_TRUE(audio->SfxMute());
    EXPECT_FALSE(audio->BgmMute());
}

// One row of the table: the test's name, the call to make, and the name of the clip that call must
// start.
struct NamedSound {
    const char* name;
    std::function<void(AudioManager&)> play;
    const char* clip;
};

class AudioNamedSounds : public AudioScene, public ::testing::WithParamInterface<NamedSound> {};

TEST_P(AudioNamedSounds, PlaysItsClipOnceOnTheEffectsSource) {
    GetParam().play(*audio);
    // Read before any frame is stepped, so the effect has to start within the call itself.
    EXPECT_EQ(EffectsPlaying(), std::vector<std::string>{GetParam().clip});
    EXPECT_FALSE(bgm().isPlaying());
    EXPECT_FALSE(audio->loopSFXPlayer->isPlaying());
    // The 2 s clip lasts 120 frames: after 119 its voice still counts, and one frame later it is
    // gone.
    Frames(119);
    EXPECT_EQ(audio->sfxPlayer->voiceCount(), 1);
    Frames(1);
    EXPECT_EQ(audio->sfxPlayer->voiceCount(), 0);
}

// The button and coin clips appear twice, through their own methods and through the general one,
// since both routes must lead to the same source.
INSTANTIATE_TEST_SUITE_P(
    Sounds, AudioNamedSounds,
    ::testing::Values(
        NamedSound{"Button", [](AudioManager& a) { a.PlayButtonSFX(); }, "button"},
        NamedSound{"ButtonThroughPlaySFX", [](AudioManager& a) { a.PlaySFX(a.buttonSfx); }, "button"},
        NamedSound{"CoinThroughPlaySFX", [](AudioManager& a) { a.PlaySFX(a.coinClip); }, "coin"},
        NamedSound{"Coin", [](AudioManager& a) { a.PlayCoinSFX(); }, "coin"},
        NamedSound{"HelperPopUp", [](AudioManager& a) { a.PlayHelperPopUpSFX(); }, "helperPopUp"},
        NamedSound{"Unlocked", [](AudioManager& a) { a.PlayUnlockedSFX(); }, "unlocked"},
        NamedSound{"BoneSubmit", [](AudioManager& a) { a.PlayBoneSubmitSFX(); }, "boneSubmit"},
        NamedSound{"Dna", [](AudioManager& a) { a.PlayDNASFX(); }, "dna"},
        NamedSound{"FullBag", [](AudioManager& a) { a.PlayFullBagSFX(); }, "fullBag"},
        NamedSound{"LevelUp", [](AudioManager& a) { a.PlayLevelUpSFX(); }, "levelUp"},
        NamedSound{"DinoCompleted", [](AudioManager& a) { a.PlayDinoCompletedSFX(); }, "dinoCompleted"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioScene, OneShotsInTheSameFrameAllPlayEvenWhileMuted) {
    audio->PlayBoneSubmitSFX();
    audio->PlayBoneSubmitSFX();
    audio->PlayCoinSFX();
    // One-shots overlap: the same clip started twice in a frame gives two voices, and a later
    // effect cuts neither short.
    EXPECT_EQ(EffectsPlaying(), (std::vector<std::string>{"boneSubmit", "boneSubmit", "coin"}));
    audio->SfxMute(true);
    audio->PlayFullBagSFX();
    // The muted effect still takes a voice, making four. Muting changes what is heard, not what is
    // started.
    EXPECT_EQ(audio->sfxPlayer->voiceCount(), 4);
}

// Passes by reaching the end without a crash. Missing clips are tried first, while the sources
// still exist to be counted, then the sources are removed and the calls repeated.
TEST_F(AudioScene, MissingClipsAndSourcesPlayNothing) {
    audio->PlaySFX(nullptr);
    audio->levelUpClip = nullptr;
    audio->PlayLevelUpSFX();
    audio->PlayLoopSFX(nullptr);
    EXPECT_EQ(audio->sfxPlayer->voiceCount(), 0);
    EXPECT_EQ(audio->loopSFXPlayer->voiceCount(), 0);
    audio->sfxPlayer = nullptr;
    audio->loopSFXPlayer = nullptr;
    audio->bgmPlayer = nullptr;
    audio->PlayCoinSFX();
    audio->PlayLoopSFX(other);
    audio->OnNewSave();
    audio->SfxMute(true);
    audio->ChangeBGMWithFade(other, 1);
    audio->FadeLoopSFXVolume(0, 1);
    audio->FadeBgmSfx(0, 1);
    audio->ChangeAudioSourcePitch(nullptr, 2, 1);
    // Lets anything those calls may have started run for a few frames, since a routine or tween
    // would touch a missing source only when stepped.
    Frames(5);
}

TEST_F(AudioScene, OneLoopAtATime) {
    AudioSource& loop = *audio->loopSFXPlayer;
    audio->PlayLoopSFX(music);
    // The second loop replaces the first instead of playing over it, unlike one-shot effects.
    audio->PlayLoopSFX(other);
    ASSERT_EQ(loop.playingClips().size(), 1u);
    EXPECT_EQ(loop.playingClips()[0], other);
    Frames(60 * 12);  // longer than the clip: it loops
    EXPECT_TRUE(loop.isPlaying());
    audio->PlayLoopSFX(nullptr);  // a missing clip leaves the loop alone
    EXPECT_TRUE(loop.isPlaying());
    audio->StopLoopSFX();
    EXPECT_FALSE(loop.isPlaying());
    EXPECT_EQ(loop.clip(), nullptr);
}

TEST_F(AudioScene, StoppingTheMusicClearsItsClip) {
    audio->PlayGameBGM();
    audio->StopGameBGM();
    EXPECT_FALSE(bgm().isPlaying());
    EXPECT_EQ(bgm().clip(), nullptr);
    // Stopping dropped the clip, so a plain restart has nothing to play until a new clip is set.
    audio->PlayGameBGM();
    EXPECT_FALSE(bgm().isPlaying());
}

TEST_F(AudioScene, MusicChangeFadesOutSwitchesAndFadesBackIn) {
    // The cap is where the fade back in ends, so it is set below full volume to tell the two
    // apart.
    audio->bgmMaxVol = 0.8f;
    audio->OnNewSave();
    bgm().SetVolume(0.8f);
    audio->ChangeBGMWithFade(other, 0.5f);  // 1 / 0.5 volume a second: 0.8 down takes 0.4 s
    // 12 frames are 0.2 s, which at 2 volume a second takes 0.8 down to 0.4. The tolerance is a
    // little over one frame's step of 0.033.
    Frames(12);
    EXPECT_NEAR(bgm().volume(), 0.4f, 0.04f);
    EXPECT_EQ(bgm().clip(), music);
    // Now 25 frames in: the fade out took 24, so the clip has been switched and the volume has
    // only begun to rise.
    Frames(13);
    EXPECT_EQ(bgm().clip(), other);
    EXPECT_TRUE(bgm().isPlaying());
    EXPECT_LT(bgm().volume(), 0.1f);
    // Down and up take 0.8 s together, or 48 frames. This makes 51, leaving a few spare for the
    // switch and the clean-up.
    Frames(26);
    EXPECT_FLOAT_EQ(bgm().volume(), 0.8f);
    EXPECT_TRUE(MusicRoutinesDone());
}

TEST_F(AudioScene, MusicChangeToNothingEndsStoppedAtFullVolume) {
    audio->OnNewSave();
    audio->ChangeBGMWithFade(nullptr, 0.5f);
    // A quarter of a second into a fade of up to half a second, the old music must still be
    // playing.
    Frames(15);
    EXPECT_TRUE(bgm().isPlaying());
    Frames(20);
    EXPECT_FALSE(bgm().isPlaying());
    EXPECT_EQ(bgm().clip(), nullptr);
    // Nothing is left to fade in, yet the volume goes back to the cap, so that the next music is
    // not started in silence.
    EXPECT_FLOAT_EQ(bgm().volume(), audio->bgmMaxVol);
    EXPECT_TRUE(MusicRoutinesDone());
}

// The expected volume is the target held between silence and the cap: a target of 0.9 under a cap
// of 0.6 ends at 0.6, and a target of -1 ends at 0.
struct VolumeFade {
    const char* name;
    float start, target, maxVol, expected;
};

class AudioMusicFade : public AudioScene, public ::testing::WithParamInterface<VolumeFade> {};

// The time given to a fade sets its speed, as the time for a full sweep from 0 to 1, not the
// length of this particular fade. Half a second means 2 volume a second whatever the distance.
TEST_P(AudioMusicFade, EndsExactlyOnItsCappedTarget) {
    const VolumeFade& c = GetParam();
    audio->bgmMaxVol = c.maxVol;
    bgm().SetVolume(c.start);
    audio->FadeBGMVolume(c.target, 0.5f);
    // 8 frames at that speed move the volume by about 0.27, enough to pass the 0.2 check without
    // reaching the target in any of the cases.
    Frames(8);
    EXPECT_GT(std::abs(bgm().volume() - c.start), 0.2f);  // on its way at 2 volume a second
    // 48 frames in all, while the longest journey, from 1 to 0, needs 30. The last step must be
    // cut to land on the target exactly.
    Frames(40);
    EXPECT_FLOAT_EQ(bgm().volume(), c.expected);
    EXPECT_TRUE(MusicRoutinesDone());
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioMusicFade,
                         ::testing::Values(VolumeFade{"Down", 1.0f, 0.2f, 1.0f, 0.2f},
                                           VolumeFade{"Up", 0.2f, 0.9f, 1.0f, 0.9f},
                                           VolumeFade{"AboveTheCapStopsAtTheCap", 0.2f, 2.0f, 1.0f, 1.0f},
                                           VolumeFade{"CapBelowTarget", 0.0f, 0.9f, 0.6f, 0.6f},
                                           VolumeFade{"BelowSilenceStopsAtSilence", 1.0f, -1.0f, 1.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioScene, ANewMusicFadeCancelsARunningChange) {
    audio->OnNewSave();
    audio->ChangeBGMWithFade(other, 1.0f);
    // A quarter of a second into a fade that needs up to a second, so the clip has not been
    // switched yet.
    Frames(15);
    audio->FadeBGMVolume(1.0f, 0.25f);
    Frames(120);
    // Had the change survived the new fade, these two seconds would have been enough for it to
    // switch the clip.
    EXPECT_EQ(bgm().clip(), music);
    EXPECT_FLOAT_EQ(bgm().volume(), 1.0f);
    EXPECT_TRUE(MusicRoutinesDone());
}

struct FadeCase {
    const char* name;
    std::function<void(AudioManager&, AudioClipPtr)> fade;
};

class AudioFadesAlwaysEnd : public AudioScene, public ::testing::WithParamInterface<FadeCase> {};

// A fade that could never arrive (no time, time running backwards, a cap above what a source
// can play) would hold the music routine for ever; each of these ends within a few frames.
TEST_P(AudioFadesAlwaysEnd, AndLeaveTheMusicSettled) {
    audio->OnNewSave();
    GetParam().fade(*audio, other);
    // The slowest case sweeps down and up at 4 volume a second, about 30 frames, so 70 leave ample
    // room.
    Frames(70);
    EXPECT_TRUE(MusicRoutinesDone());
    EXPECT_TRUE(bgm().volume() >= 0.0f && bgm().volume() <= 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioFadesAlwaysEnd,
    ::testing::Values(
        FadeCase{"ChangeInNoTime", [](AudioManager& a, AudioClipPtr c) { a.ChangeBGMWithFade(c, 0); }},
        FadeCase{"ChangeInNegativeTime", [](AudioManager& a, AudioClipPtr c) { a.ChangeBGMWithFade(c, -1); }},
        FadeCase{"ChangeWithCapAboveFull",
                 [](AudioManager& a, AudioClipPtr c) {
                     // A source's volume stops at 1, so a fade in that waited to read 1.5 would
                     // never end.
                     a.bgmMaxVol = 1.5f;
                     a.ChangeBGMWithFade(c, 0.25f);
                 }},
        FadeCase{"FadeInNoTime", [](AudioManager& a, AudioClipPtr) { a.FadeBGMVolume(0.3f, 0); }},
        FadeCase{"FadeInNegativeTime", [](AudioManager& a, AudioClipPtr) { a.FadeBGMVolume(0.3f, -2); }},
        FadeCase{"FadeUpWithCapAboveFull",
                 [](AudioManager& a, AudioClipPtr) {
                     a.bgmMaxVol = 1.5f;
                     // Starts at half volume so that there is a real rise to make before the fade
                     // meets the source's limit.
                     a.bgmPlayer->SetVolume(0.5f);
                     a.FadeBGMVolume(1.5f, 0.25f);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// The flag picks which of the two switches is on during the call. The bool reference lets a case
// record whether its completion action ran.
struct MutedCase {
    const char* name;
    bool musicMuted;
    std::function<void(AudioManager&, AudioClipPtr, bool&)> call;
};

class AudioWhileMuted : public AudioScene, public ::testing::WithParamInterface<MutedCase> {};

TEST_P(AudioWhileMuted, TheCallIsIgnored) {
    const MutedCase& c = GetParam();
    audio->OnNewSave();
    audio->PlayLoopSFX(other);
    // A volume that is neither full nor the target of any case, so both a fade and a reset would
    // show.
    bgm().SetVolume(0.7f);
    audio->loopSFXPlayer->SetVolume(0.7f);
    if (c.musicMuted)
        audio->BgmMute(true);
    else
        audio->SfxMute(true);
    bool ran = false;
    c.call(*audio, other, ran);
    // 1.5 s is longer than any of these fades would take, so a call that was only delayed would be
    // noticed too.
    Frames(90);
    EXPECT_EQ(bgm().clip(), music);
    EXPECT_FLOAT_EQ(bgm().volume(), 0.7f);
    EXPECT_FLOAT_EQ(audio->loopSFXPlayer->volume(), 0.7f);
    // The completion action is dropped along with the fade, so a caller must not rely on it while
    // the effects are muted.
    EXPECT_FALSE(ran);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioWhileMuted,
    ::testing::Values(MutedCase{"MusicChange", true,
                                [](AudioManager& a, AudioClipPtr c, bool&) { a.ChangeBGMWithFade(c, 0.5f); }},
                      MutedCase{"MusicFade", true,
                                [](AudioManager& a, AudioClipPtr, bool&) { a.FadeBGMVolume(0.1f, 0.5f); }},
                      MutedCase{
                          "LoopFade", false,
                          [](AudioManager& a, AudioClipPtr, bool&) { a.FadeLoopSFXVolume(0.1f, 0.5f); }},
                      MutedCase{"MusicTweenUnderMutedEffects", false,
                                [](AudioManager& a, AudioClipPtr, bool& ran) {
                                    // This fade moves the music's volume but obeys the effects
                                    // switch, which is why the row mutes the effects and not the
                                    // music.
                                    a.FadeBgmSfx(0.1f, 0.5f, [&ran] { ran = true; });
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioScene, TweenedFadesReachTheirTargetsAndRunTheirAction) {
    audio->PlayLoopSFX(other);
    // A counter and not a flag, so that an action run twice would fail.
    int ran = 0;
    audio->FadeLoopSFXVolume(0.25f, 0.5f);
    audio->FadeBgmSfx(0.4f, 0.5f, [&ran] { ++ran; });
    Frames(15);
    EXPECT_GT(audio->loopSFXPlayer->volume(), 0.25f);
    EXPECT_EQ(ran, 0);
    // Brings the total to 30 frames, the full half second. Here the time is the length of the fade
    // itself, whatever the distance.
    Frames(15);
    EXPECT_FLOAT_EQ(audio->loopSFXPlayer->volume(), 0.25f);
    EXPECT_FLOAT_EQ(bgm().volume(), 0.4f);
    EXPECT_EQ(ran, 1);
    // A second fade replaces the first rather than fighting it.
    audio->FadeLoopSFXVolume(1.0f, 0.5f);
    Frames(5);
    // Takes over from the partly raised volume and must reach silence within its own half second.
    audio->FadeLoopSFXVolume(0.0f, 0.5f);
    Frames(30);
    EXPECT_FLOAT_EQ(audio->loopSFXPlayer->volume(), 0.0f);
}

TEST_F(AudioScene, PitchChangeInNoTimeIsAtOnceAndCancelsTheRunningOne) {
    audio->ChangeAudioSourcePitch(&bgm(), 2.0f, 1.0f);
    Frames(30);
    float halfway = bgm().pitch();
    EXPECT_GT(halfway, 1.0f);
    EXPECT_LT(halfway, 2.0f);
    // A zero time sets the pitch inside the call, with no frame needed. It is aimed at another
    // source, yet it also ends the change running on the music, as the manager keeps one pitch
    // change at a time.
    audio->ChangeAudioSourcePitch(audio->sfxPlayer, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(audio->sfxPlayer->pitch(), 0.5f);
    Frames(60);
    // The cancelled change leaves the music's pitch where it was caught, neither finished nor put
    // back.
    EXPECT_FLOAT_EQ(bgm().pitch(), halfway);
    audio->ChangeAudioSourcePitch(&bgm(), 0.75f, 0.5f);
    Frames(30);
    EXPECT_FLOAT_EQ(bgm().pitch(), 0.75f);
}
