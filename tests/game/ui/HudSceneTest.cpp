/*
 * Checks the HUD's labels in the shipped game scene: the site and depth label, the gold counter
 * that waits for flying coins, and the short form of large balances. SetUp loads the scene, runs
 * it until loading is done and only then fetches the HUD from the UIManager. The tests then change
 * the pit, the level manager or the purse directly and read the text the HUD shows.
 */
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/FakeHaptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/dig/DirtArea.h"
#include "game/dig/LevelManager.h"
#include "game/player/Player.h"
#include "game/ui/InGameCanvas.h"
#include "game/ui/UIManager.h"
#include "support/TestDataDir.h"

using namespace bf;
using namespace bf::game;

namespace {
constexpr float DT = 1.0f / 60;

// The game scene as it ships, started and loaded from a new save.
struct HudScene : ::testing::Test {
    test::ScopedDataDir data;
    // The fake precedes its override and the world comes last, so the world is torn down while the
    // override is still installed.
    FakeHaptics haptics;
    Haptics::Override hapticsOverride{haptics};
    LogCapture log;
    World world;
    InGameCanvas* hud = nullptr;

    void SetUp() override {
        content::RegisterScenes(world);
        ASSERT_TRUE(world.LoadSceneNow(content::GAME_SCENE));
        world.Run(1.5f, DT);
        // The 1.5 seconds above are a fixed allowance; this line is what proves that loading has
        // ended, and nothing below is valid before it.
        ASSERT_TRUE(log.Contains("loading complete"));
        hud = UIManager::instance()->inGameCanvas;
        ASSERT_NE(hud, nullptr);
    }
};
}  // namespace

TEST_F(HudScene, SiteLabelFollowsThePitsDepthAndTheSiteCrossings) {
    EXPECT_EQ(hud->holeText->text, "HOLE 1");
    EXPECT_EQ(hud->holeProgressText->text, "0/100");

    DirtArea* pit = LevelManager::instance()->GetCurrentDirtArea();
    ASSERT_NE(pit, nullptr);
    // Set by hand in place of digging, so the label has to be told to update. A depth of 57 out of
    // 100 fills the bar to 0.57.
    pit->upperCurrentLevel = 57;
    pit->UpdateDepthText();
    EXPECT_EQ(hud->holeProgressText->text, "57/100");
    EXPECT_NEAR(hud->holeProgressFill->fillAmount, 0.57f, 1e-6f);

    // Over the bridge to the second site, which has no pit yet, and back.
    LevelManager* levels = LevelManager::instance();
    // A crossing is two touches, and their order gives its direction: left then right leads to the
    // second site, right then left leads back.
    levels->OnEnterBridgePoint(BridgeDirection::LEFT);
    levels->OnEnterBridgePoint(BridgeDirection::RIGHT);
    EXPECT_EQ(hud->holeText->text, "HOLE 2");
    levels->OnEnterBridgePoint(BridgeDirection::RIGHT);
    levels->OnEnterBridgePoint(BridgeDirection::LEFT);
    EXPECT_EQ(hud->holeText->text, "HOLE 1");
    // No update is asked for here, so the crossing itself must bring the first pit's depth back to
    // the label.
    EXPECT_EQ(hud->holeProgressText->text, "57/100");
}

TEST_F(HudScene, EachCoinIconRefreshesTheGoldCounterWhenItLands) {
    Player* player = Player::instance();
    UIManager* ui = UIManager::instance();
    // Added with false, the gold is in the purse but the counter still reads 0 until an icon
    // lands.
    player->AddGold(1, false);
    ui->ShowCoinUI(Vec3(0.0f));
    // Puts the two icons one frame apart, so that they land in different frames.
    world.Step(DT);
    player->AddGold(1, false);
    ui->ShowCoinUI(Vec3(1, 0, 0));
    ASSERT_GE(ui->coinUIPool.size(), 2u);
    EXPECT_EQ(hud->playerGold->text, "0") << "the counter waits for the icons";
    // The first icon has already flown one frame, so this lands it while the second is still a
    // frame behind. The counter jumps to 2 and not to 1, because it shows the whole balance at
    // each landing.
    world.Run(UIManager::COIN_FLIGHT_SECONDS - DT, DT);
    EXPECT_EQ(hud->playerGold->text, "2") << "the first icon landed";
    world.Run(2 * DT, DT);
    EXPECT_EQ(hud->playerGold->text, "2");
    for (GameObject* coin : ui->coinUIPool) EXPECT_FALSE(coin->activeSelf());
}

// The purse's counters fit their panels at any balance: small ones in plain digits, big ones
// short, as "12.3K" or "2.1B", never showing more than there is.
TEST_F(HudScene, GoldAndGemCountersFitTheirPanelsAtAnyBalance) {
    struct Case {
        int32_t value;
        const char* shown;
    };
    // Short forms begin at 10000, and digits are cut, not rounded: 99999 gives 99.9K and 3450000
    // gives 3.4M. From 100000 on the thousands lose their decimal, so 999999 gives 999K and not
    // 1000K.
    const Case cases[] = {{0, "0"},          {999, "999"},      {9999, "9999"},      {10000, "10K"},
                          {12345, "12.3K"},  {99999, "99.9K"},  {100000, "100K"},    {999999, "999K"},
                          {1234567, "1.2M"}, {3450000, "3.4M"}, {2147483647, "2.1B"}};
    Player* player = Player::instance();
    for (const Case& c : cases) {
        // Emptied first, because the last value is the largest a 32-bit integer holds and would
        // overflow on top of any earlier balance.
        player->MinusGold(player->Gold());
        player->MinusGem(player->Gem());
        player->AddGold(c.value);
        player->AddGem(c.value);
        ASSERT_EQ(player->Gold(), c.value);
        for (Text* counter : {hud->playerGold, hud->playerGem}) {
            EXPECT_EQ(counter->text, c.shown) << c.value;
            // The right text can still be too wide, so the laid-out line is measured against the
            // counter's own rectangle.
            const float room = RectTransform::Of(counter->gameObject())->rect().width();
            EXPECT_LE(counter->layout().size.x, room) << c.shown << " runs out of its panel";
        }
    }
}
