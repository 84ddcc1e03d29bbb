#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/player/Player.h"
#include "game/services/AdsManager.h"
#include "game/services/AudioManager.h"
#include "support/GameScene.h"

using namespace bf;
using game::SubmissionCheckPoint;

namespace {
constexpr float DT = 1.0f / 60;

// The game scene, heard through the sound effects source: how many times each of the game's
// sounds is playing right now.
struct GameSounds : test::GameScene {
    game::AudioManager* audio = nullptr;
    const Vec3 away{0.0f, 0.0f, -20.0f};  // on the surface in front of the pit

    void SetUp() override {
        GameScene::SetUp();
        audio = game::AudioManager::instance();
        ASSERT_NE(audio, nullptr);
    }
    int Playing(const AudioClipPtr& clip) const {
        const auto clips = audio->sfxPlayer->playingClips();
        return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
    }
    game::Level* Site() const { return game::LevelManager::instance()->activeLevelArea.at(0); }
    SubmissionCheckPoint* Find(bool SubmissionCheckPoint::*kind, bool ads = false) const {
        for (SubmissionCheckPoint* cp : Site()->submissionCheckPoints)
            if (cp && cp->*kind && cp->adsStation == ads) return cp;
        return nullptr;
    }
    static Vec3 Inside(const Collider* volume) {
        const Vec3 c = volume->bounds().center;
        return {c.x, 0.0f, c.z};
    }
    // Walks straight into the pit from the start until a block breaks; whether one did.
    bool MineABlock() {
        const int exp = game::Player::instance()->collectedExp;
        const int level = game::Player::instance()->playerLevel;
        return Steer(
            {0, 1},
            [&] {
                return game::Player::instance()->collectedExp != exp ||
                       game::Player::instance()->playerLevel != level;
            },
            4);
    }
};

// Loaded from a save a block short of the second level.
struct GameSoundsOneBlockFromLevelTwo : GameSounds {
    void SetUp() override {
        game::SaveData save = NewGame();
        save.playerData.currentExp = 49;
        saved = std::move(save);
        GameSounds::SetUp();
    }
};

// Loaded from a save whose first station has paid out one gold short of filling its dinosaur
// (300 gold on the first site).
struct GameSoundsAtAnAlmostFullDinosaur : GameSounds {
    void SetUp() override {
        game::SaveData save = NewGame();
        save.levelData.checkPointSubmittedAmtDataList.at(0).earnMoneyCheckPoint = 299;
        saved = std::move(save);
        GameSounds::SetUp();
    }
};

}  // namespace

TEST_F(GameSounds, AFullBagSoundsWhenItFillsAndAgainAtEveryBlockMinedWhileFull) {
    PickUpBones(29);
    EXPECT_EQ(Playing(audio->fullBagClip), 0) << "29 of 30";
    PickUpBones(1);
    EXPECT_EQ(Playing(audio->fullBagClip), 1);
    world.Run(2.0f, DT);
    ASSERT_EQ(Playing(audio->fullBagClip), 0);
    ASSERT_TRUE(MineABlock());
    EXPECT_GE(Playing(audio->fullBagClip), 1) << "the experience point refreshed the full bag's tag";
    Input::Of(world).SetStick({0, 0});
}

TEST_F(GameSoundsOneBlockFromLevelTwo, TheBlockThatGivesTheSecondLevelPlaysTheLevelUpSound) {
    EXPECT_EQ(Playing(audio->levelUpClip), 0);
    ASSERT_TRUE(MineABlock());
    EXPECT_EQ(game::Player::instance()->playerLevel, 2);
    EXPECT_EQ(Playing(audio->levelUpClip), 1);
}

TEST_F(GameSounds, ABoneSoldAtTheStationSoundsWhenItLandsButNotAtTheAdsStation) {
    PickUpBones(1);
    MoveTo(Inside(Find(&SubmissionCheckPoint::earnMoney)->GetComponent<BoxCollider>()));
    ASSERT_TRUE(RunUntil([&] { return Bag() == 0; }, 1));
    EXPECT_EQ(Playing(audio->boneSubmitClip), 0) << "not before it has landed";
    ASSERT_TRUE(RunUntil([&] { return Playing(audio->boneSubmitClip) == 1; }, 3)) << "it landed unheard";
    MoveTo(away);
    world.Run(3.0f, DT);

    // The ads station's advert sale: the bones fly off and land without a sound.
    game::AdsManager::instance()->skipAds = true;
    PickUpBones(3);
    MoveTo(Inside(Find(&SubmissionCheckPoint::earnMoney, true)->GetComponent<BoxCollider>()));
    int heard = 0;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        world.Step(DT);
        heard = std::max(heard, Playing(audio->boneSubmitClip));
    }
    EXPECT_EQ(Bag(), 0);
    EXPECT_EQ(heard, 0);
}

TEST_F(GameSounds, PayingOffTheHelperHubPlaysTheUnlockedSound) {
    SubmissionCheckPoint* hub = Find(&SubmissionCheckPoint::helperHub);
    ASSERT_NE(hub, nullptr);
    game::Player::instance()->AddGold(100, false);
    MoveTo(Inside(hub->unlockCollider));
    ASSERT_TRUE(RunUntil([&] { return hub->unlocked; }, 10));
    EXPECT_EQ(Playing(audio->unlockedClip), 1);
}

TEST_F(GameSoundsAtAnAlmostFullDinosaur, TheBoneThatCompletesTheDinosaurPlaysItsSound) {
    // One bone fills the marker to the top, the next completes the dinosaur.
    PickUpBones(1);
    MoveTo(Inside(Find(&SubmissionCheckPoint::earnMoney)->GetComponent<BoxCollider>()));
    ASSERT_TRUE(RunUntil([&] { return Bag() == 0; }, 1));
    EXPECT_EQ(Playing(audio->dinoCompletedClip), 0);
    EXPECT_FALSE(Site()->dinoBoneCompleted);
    MoveTo(away);
    world.Run(2.0f, DT);
    PickUpBones(1);
    MoveTo(Inside(Find(&SubmissionCheckPoint::earnMoney)->GetComponent<BoxCollider>()));
    ASSERT_TRUE(RunUntil([&] { return Bag() == 0; }, 1));
    EXPECT_TRUE(Site()->dinoBoneCompleted);
    EXPECT_EQ(Playing(audio->dinoCompletedClip), 1);
}
