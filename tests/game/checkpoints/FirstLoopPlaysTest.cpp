#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "game/core/SaveData.h"
#include "support/HeadlessPlay.h"

using namespace bf;

namespace {

// The whole game played headless from the splash by an input script, as a new player plays
// the first site's loop; what happened is read back from the log and the save file.
using FirstLoopPlays = test::HeadlessPlay;

using test::Steering;

// From the start in front of the pit: down into it and along its rows, back and forth, five
// times over, breaking three layers (the first holds no bones) and picking up what lies behind,
// until the bag is full; along the last row to the ladder on the back wall and up it; round the
// pit's left side to the earn-money station and wait there while the bag sells; then across the
// front of the site into the helper hub and wait there while it is paid for.
std::string FirstLoopScript() {
    Steering s;
    s.DigAFullBagAndClimbOut();
    s.Hold(-1, 0, 0.9f).Hold(0, -1, 3.6f).Hold(-1, 0, 0.7f).Hold(0, 0, 3.0f);  // to the station; sell
    s.Hold(1, 0, 4.55f).Hold(0, 0, 3.0f);                                      // into the helper hub; pay
    return s.End(0.5f);
}

}  // namespace

TEST_F(FirstLoopPlays, DigsAFullBagSellsItAndBuysTheHelperHub) {
    ASSERT_EQ(Play(140, FirstLoopScript()), 0);
    const std::string log = Log();
    const size_t out = log.find("climbed out of the pit onto");
    const size_t sold = log.find("the bag is sold at site 0");
    const size_t hub = log.find("HelperHub of site 0 unlocked for");
    ASSERT_NE(out, std::string::npos) << log;
    ASSERT_NE(sold, std::string::npos) << log;
    ASSERT_NE(hub, std::string::npos) << log;
    EXPECT_LT(out, sold);
    EXPECT_LT(sold, hub);
    const game::SaveData save = Saved();
    EXPECT_GE(save.levelData.checkPointSubmittedAmtDataList[0].earnMoneyCheckPoint, 30) << "a full bag sold";
    EXPECT_TRUE(save.levelData.helperHubsUnlocked[0]);
    EXPECT_TRUE(save.tutorialSaveData.unlockShopTute);
}

TEST_F(FirstLoopPlays, WithGoldSavedBuysTheNextSiteAndCrossesTheBridgeOntoIt) {
    // A first run makes the new game's save; it is then given the gold for the next site.
    ASSERT_EQ(Play(5, "4.9 quit\n"), 0);
    game::SaveData save = Saved();
    save.playerData.gold = 1000;
    Write("PlayerSave", save.ToJson());

    // Right along the front of the site (short of the helper hub), up its right side past the
    // pet hub to the bridge, into the level unlocker; wait while it is paid and the bridge is
    // laid; then over the bridge.
    Steering s;
    s.Hold(1, 0, 1.74f).Hold(0, 1, 3.33f).Hold(1, 0, 0.94f).Hold(0, 0, 5.0f).Hold(1, 0, 4.0f);
    ASSERT_EQ(Play(25, s.End(0.5f)), 0);
    const std::string log = Log();
    const size_t paid = log.find("LevelUnlocker of site 0 unlocked for");
    const size_t crossed = log.find("crossed the bridge onto site 1");
    ASSERT_NE(paid, std::string::npos) << log;
    ASSERT_NE(crossed, std::string::npos) << log;
    EXPECT_LT(paid, crossed);
    save = Saved();
    EXPECT_EQ(save.levelData.levelUnlockedCount, 2);
    EXPECT_EQ(save.levelData.dirtAreaSaveDataList.size(), 2u) << "the new site in the save";
    EXPECT_LE(save.playerData.gold, 700);
    EXPECT_TRUE(save.tutorialSaveData.unlockNewLevel);
}
