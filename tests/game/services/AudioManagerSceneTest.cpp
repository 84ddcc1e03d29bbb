/*
 * Checks the game's real sound content and the sound manager inside the registered scenes, not in
 * a hand-built setup. Most of the scene tests build the game scene, step the world through
 * start-up and then look at the manager's sources. The restart test builds two games in turn over
 * one data directory, so the mute switches must travel through the save. The recipe tests need no
 * world and measure the rendered samples directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "content/audio/GameSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/FakeHaptics.h"
#include "game/core/SaveManager.h"
#include "game/core/SplashSceneManager.h"
#include "game/services/AudioManager.h"
#include "support/TestDataDir.h"

using namespace bf;
using namespace bf::game;

namespace {
constexpr float DT = 1.0f / 60;

// Largest absolute sample in the range from "from" up to but not including "to". The end is
// clamped to the sample count, so the default means to the end of the clip, and an empty range
// gives 0.
float Peak(const AudioClip& c, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    to = std::min(to, c.data().size());
    for (size_t i = from; i < to; ++i) p = std::max(p, std::abs(c.data()[i]));
    return p;
}

// The game as it starts: splash skipped, the game scene and its loading sequence.
struct GameAudio {
    FakeHaptics haptics;
    // Members are destroyed in reverse order: the world goes first, then this override, then the
    // fake it refers to. Keep them declared in this order.
    Haptics::Override hapticsOverride{haptics};
    std::unique_ptr<World> world = std::make_unique<World>();

    GameAudio() {
        content::RegisterScenes(*world);
        world->LoadSceneNow(content::GAME_SCENE);
    }
    // Dereferenced unchecked, so it is valid only once the constructor has loaded the scene that
    // holds the manager.
    AudioManager& audio() { return *AudioManager::instance(); }
};
}  // namespace

TEST(AudioManagerScene, EverySlotHasItsOwnSoundAndTheMusicWaitsForTheSave) {
    test::ScopedDataDir data;
    GameAudio game;
    AudioManager& a = game.audio();
    ASSERT_TRUE(a.bgmPlayer && a.sfxPlayer && a.loopSFXPlayer);
    EXPECT_NE(a.bgmPlayer, a.sfxPlayer);
    EXPECT_NE(a.sfxPlayer, a.loopSFXPlayer);
    EXPECT_TRUE(a.bgmPlayer->loop());
    EXPECT_TRUE(a.loopSFXPlayer->loop());
    EXPECT_FALSE(a.sfxPlayer->loop());
    EXPECT_EQ(a.bgmPlayer->clip(), content::GameMusic());
    // The scene's starting volume is the cap that music fades rise to, so a faded change ends as
    // loud as the music began.
    EXPECT_FLOAT_EQ(a.bgmMaxVol, a.bgmPlayer->volume());

    const AudioClipPtr slots[] = {a.helperPopUpClip, a.buttonSfx,   a.unlockedClip,
                                  a.boneSubmitClip,  a.dnaClip,     a.coinClip,
                                  a.fullBagClip,     a.levelUpClip, a.dinoCompletedClip};
    for (size_t i = 0; i < std::size(slots); ++i) {
        // Stops at an empty slot, because the next line reads the clip's name through the pointer.
        // Comparing only with earlier slots tests each of the 36 pairs once.
        ASSERT_TRUE(slots[i]) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_NE(slots[i]->name(), slots[j]->name());
    }

    EXPECT_FALSE(a.bgmPlayer->isPlaying()) << "the music starts once the save is loaded or made";
    game.world->Step(DT);  // the start-up, which makes the new save
    EXPECT_TRUE(a.bgmPlayer->isPlaying());
    EXPECT_FALSE(a.BgmMute());
}

TEST(AudioManagerScene, SoundSwitchedOffStaysOffAfterARestart) {
    test::ScopedDataDir data;
    {
        // The inner scope destroys the first game before the second is built, since the managers
        // are reached through one static instance. The data directory outlives both and carries
        // the settings across.
        GameAudio first;
        first.world->Run(2.0f);
        first.audio().SfxMute(true);
        first.audio().BgmMute(true);
        SaveManager::instance()->SaveSettings(false, true);
    }
    GameAudio second;
    second.world->Run(2.0f);
    AudioManager& a = second.audio();
    EXPECT_TRUE(a.BgmMute());
    EXPECT_TRUE(a.SfxMute());
    EXPECT_TRUE(a.bgmPlayer->mute());
    EXPECT_TRUE(a.sfxPlayer->mute());
    EXPECT_TRUE(a.loopSFXPlayer->mute());
    // Muting silences the music without stopping it, so it is already running when the sound is
    // switched on again.
    EXPECT_TRUE(a.bgmPlayer->isPlaying());
}

// Effects are heard many times a minute: each must sound, start and end without a click, and
// stay short (the bone and full-bag sounds repeat quickly).
TEST(AudioManagerScene, EverySoundIsCleanAndShort) {
    for (const SoundRecipe& r : content::GameSoundRecipes()) {
        SCOPED_TRACE(r.name);
        AudioClipPtr clip = content::GameSound(r.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip, content::GameSound(r.name)) << "rendered once and shared";
        EXPECT_GT(Peak(*clip), 0.2f);
        EXPECT_LE(Peak(*clip), 0.98f + 1e-6f);
        // A first sample far from zero would be a jump out of silence, heard as a click. The last
        // 20 samples are held near zero for the same reason.
        EXPECT_LT(std::abs(clip->data().front()), 0.05f);
        EXPECT_LT(Peak(*clip, clip->data().size() - 20), 0.02f);
        EXPECT_LT(clip->length(), 2.0f);
    }
    EXPECT_LT(content::GameSound(content::SOUND_BONE_SUBMIT)->length(), 0.15f);
    EXPECT_LT(content::GameSound(content::SOUND_BUTTON)->length(), 0.1f);
    EXPECT_EQ(content::GameSound("no such sound"), nullptr);
}

TEST(AudioManagerScene, TheMusicIsWholeBarsAndLoopsWithoutASeam) {
    // Opened before the music is fetched, so that complaints made while rendering it here are
    // caught.
    LogCapture log;
    const MusicRecipe& m = content::GameMusicRecipe();
    AudioClipPtr music = content::GameMusic();
    EXPECT_EQ(std::fmod(m.beats, 4.0f), 0.0f);
    // Beats times 60 over beats per minute gives seconds: 32 beats at 120 would last 16 s. The
    // tolerance is one sample at 44100 Hz, as a clip holds whole samples.
    EXPECT_NEAR(music->length(), m.beats * 60.0f / m.bpm, 1.0f / 44100);
    EXPECT_GT(Peak(*music), 0.3f);
    // When the clip loops, the last sample is followed by the first, so the two must nearly meet.
    EXPECT_LT(std::abs(music->data().back() - music->data().front()), 0.05f);
    // Every track fills the loop exactly with valid notes.
    for (const MusicTrack& t : m.tracks) {
        size_t tokens = 0;
        // Counts the space-separated tokens. "a  b " gives 2: the double space is skipped at once,
        // and the trailing one finds no further token and breaks out.
        for (size_t i = 0; i < t.pattern.size();) {
            i = t.pattern.find_first_not_of(' ', i);
            if (i == std::string::npos) break;
            ++tokens;
            i = t.pattern.find(' ', i);
        }
        // A pattern may be shorter than the loop if it fits a whole number of times: 8 tokens of
        // half a beat last 4 beats and go four times into 16.
        EXPECT_EQ(std::fmod(m.beats, static_cast<float>(tokens) * t.stepBeats), 0.0f) << t.pattern;
    }
    EXPECT_FALSE(log.Contains("is not a note"));
}

TEST(AudioManagerScene, TheSplashPlaysItsSoundOnceAsItStarts) {
    FakeHaptics haptics;
    Haptics::Override hapticsOverride{haptics};
    World world;
    content::RegisterScenes(world);
    world.LoadSceneNow(content::SPLASH_SCENE);
    auto* splash = world.FindObjectOfType<SplashSceneManager>();
    ASSERT_TRUE(splash && splash->audioSource && splash->splashClip);
    EXPECT_LT(splash->splashClip->length(), splash->delay);
    world.Step(DT);
    ASSERT_EQ(splash->audioSource->playingClips().size(), 1u);
    EXPECT_EQ(splash->audioSource->playingClips()[0]->name(), content::SOUND_SPLASH);
    world.Run(1.0f);
    // Still one voice a second later: the sound has not been started again, and it has not yet
    // ended either, so the clip must last longer than this run.
    EXPECT_EQ(splash->audioSource->voiceCount(), 1);
    // Without a clip there is nothing to play.
    splash->splashClip = nullptr;
    splash->PlaySound();
    EXPECT_EQ(splash->audioSource->voiceCount(), 1);
}
