/*
 * Checks how coins and gems pop out, become collectable, and pay the player. An item is spawned
 * buried, DoJump throws it out, and only after landing does canCollect let a touch count. Most
 * tests let it land at AWAY, out of reach, then move it onto the character so that the moment of
 * the pick-up is known. They then compare the purse with the counter on screen, the flying icon,
 * the sound, the vibration and the save file.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "support/CaseNames.h"
#include "tests/game/collectibles/CollectiblesFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::DT;

namespace {
struct Coins : test::CollectScene {
    // Works for coins and gems alike. The 0.4 s covers the roughly 0.35 s pop-out, so the item
    // returned is ready to be collected.
    template <class T>
    T* Popped(T* item) {
        item->DoJump();
        Run(0.4f);
        EXPECT_TRUE(item->canCollect);
        return item;
    }
};
}  // namespace

TEST_F(Coins, ACoinTouchedBeforeItHasLandedIsNotTaken) {
    // Buried where the character stands, so the pick-up volume touches it from the start.
    CollectibleGold* coin = pools->SpawnGoldCollectible(AtCharacter());
    // Lets the volumes touch before the coin jumps. No fresh contact happens on landing, so the
    // pick-up has to come from a touch that is already going on.
    Run(0.3f);
    coin->DoJump();
    EXPECT_EQ(coin->meshRenderer->color(), coin->cannotCollectColor);
    Run(0.33f);
    EXPECT_EQ(player->Gold(), 0);
    EXPECT_TRUE(coin->gameObject()->activeSelf());
    const float more = RunUntil([&] { return player->Gold() > 0; }, 1);
    ASSERT_GT(more, 0);
    // RunUntil gives the time it needed, so the pick-up is due within three frames of the 0.35 s
    // landing time.
    EXPECT_LE(0.33f + more, 0.35f + 3 * DT);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_FALSE(coin->taken);  // pooled, ready for the next block
}

TEST_F(Coins, TheHudCounterChangesWhenTheCoinIconArrivesAndThePickUpRingsAndBuzzes) {
    CollectibleGold* coin = Popped(pools->SpawnGoldCollectible(AWAY));
    EXPECT_EQ(coin->meshRenderer->color(), coin->canCollectColor);
    const std::string before = GoldText();
    coin->transform()->SetPosition(AtCharacter());
    ASSERT_GT(RunUntil([&] { return player->Gold() == 1; }, 0.5f), 0);
    // The purse is credited at the touch, while the counter waits for the icon to arrive, so the
    // two differ during the flight.
    EXPECT_EQ(GoldText(), before);
    EXPECT_EQ(CoinIconsFlying(), 1);
    EXPECT_TRUE(CoinSoundPlaying());
    EXPECT_EQ(haptics.pops, 1);
    Run(UIManager::COIN_FLIGHT_SECONDS + 2 * DT);
    EXPECT_EQ(GoldText(), "1");
    EXPECT_EQ(CoinIconsFlying(), 0);
    EXPECT_EQ(Saved().playerData.gold, 1);
}

TEST_F(Coins, AHelpersCoinPaysThePlayerSilently) {
    CollectibleGold* coin = Popped(pools->SpawnGoldCollectible(AWAY));
    // The collector is placed on the coin, far from the character, so only the helper can have
    // taken it. The player still gets the gold and the icon, but no sound or vibration.
    HelperCollector(coin->transform()->position());
    ASSERT_GT(RunUntil([&] { return player->Gold() == 1; }, 0.5f), 0);
    EXPECT_EQ(CoinIconsFlying(), 1);
    EXPECT_FALSE(CoinSoundPlaying());
    EXPECT_EQ(haptics.pops, 0);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
}

namespace {
struct MultiplierCase {
    const char* what;
    float multiplier;  // the equipped pets' sum; 0 without pets
    int gold;
};
struct ACoinWithPets : test::CollectScene, ::testing::WithParamInterface<MultiplierCase> {};
}  // namespace

TEST_P(ACoinWithPets, PaysTheMultipliedGoldRoundedToEven) {
    // Set directly instead of equipping pets. A sum of 0 still pays the plain 1 gold rather than
    // nothing, while 1.4 rounds down to 1 and 2.3 to 2.
    player->totalMultiplier = GetParam().multiplier;
    CollectibleGold* coin = pools->SpawnGoldCollectible(AWAY);
    coin->DoJump();
    Run(0.4f);
    coin->transform()->SetPosition(AtCharacter());
    Run(0.2f);
    EXPECT_EQ(player->Gold(), GetParam().gold);
}

INSTANTIATE_TEST_SUITE_P(Coins, ACoinWithPets,
                         ::testing::Values(MultiplierCase{"no pets", 0.0f, 1},
                                           MultiplierCase{"pets of 1.4", 1.4f, 1},
                                           MultiplierCase{"pets of 2.3", 2.3f, 2}),
                         test::NameFromWhat{});

TEST_F(Coins, AGemGivesOneGemWithoutSoundBuzzOrIcon) {
    GemCollectible* gem = Popped(pools->SpawnGemCollectible(AWAY));
    gem->transform()->SetPosition(AtCharacter());
    ASSERT_GT(RunUntil([&] { return player->Gem() == 1; }, 0.5f), 0);
    // Unlike the gold counter, the gem counter is already right when the purse changes, because no
    // icon has to arrive first.
    EXPECT_EQ(GemText(), "1");
    EXPECT_EQ(CoinIconsFlying(), 0);
    EXPECT_FALSE(CoinSoundPlaying());
    EXPECT_EQ(haptics.pops, 0);
    EXPECT_FALSE(gem->gameObject()->activeSelf());
    EXPECT_EQ(player->Gold(), 0);
    EXPECT_EQ(Saved().playerData.gem, 1);
}

TEST_F(Coins, TheCoinsPopOutClearsTweensOnItTheGemsDoesNot) {
    // Something else turns each one slowly while it pops out.
    CollectibleGold* coin = pools->SpawnGoldCollectible(AWAY);
    GemCollectible* gem = pools->SpawnGemCollectible(AWAY + Vec3(2, 0, 0));
    // Two seconds is longer than everything that runs below, so a turn that is no longer active
    // was cleared and did not simply end.
    Tween coinTurn = DORotate(coin->transform(), Vec3(0, 90, 0), 2.0f);
    Tween gemTurn = DORotate(gem->transform(), Vec3(0, 90, 0), 2.0f);
    coin->DoJump();
    gem->DoJump();
    EXPECT_FALSE(coinTurn.IsActive());
    EXPECT_TRUE(gemTurn.IsActive());
    Run(0.4f);
    EXPECT_TRUE(coin->canCollect);
    EXPECT_TRUE(gem->canCollect);
    EXPECT_TRUE(gemTurn.IsActive()) << "still turning after the gem has landed";
}

TEST_F(Coins, CoinsAndGemsLyingOnTheFloorNeverExpire) {
    CollectibleGold* coin = Popped(pools->SpawnGoldCollectible(AWAY));
    GemCollectible* gem = Popped(pools->SpawnGemCollectible(AWAY + Vec3(2, 0, 0)));
    // Both lie out of reach, so only a lifetime running out could remove them in these 130 s.
    Run(130.0f);
    EXPECT_TRUE(coin->gameObject()->activeSelf());
    EXPECT_TRUE(gem->gameObject()->activeSelf());
    EXPECT_TRUE(coin->canCollect);
    EXPECT_TRUE(gem->canCollect);
    EXPECT_EQ(player->Gold(), 0);
}
