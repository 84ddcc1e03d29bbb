#include <gtest/gtest.h>

#include <string>

#include "game/core/SaveData.h"
#include "support/HeadlessPlay.h"

using namespace bf;

namespace {

// The whole game played headless: from a save whose first science lab is paid for and holds
// ten of its 45 bones, a bag is dug full and given to the lab until it completes; then the game
// starts again from that save. (A game restored at depth 0 finds its first layers without
// bones, so the dig goes on for ten passes, four layers down.)
using ScienceLabPlays = test::HeadlessPlay;

size_t Find(const std::string& log, const std::string& what) {
    const size_t at = log.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return at;
}

TEST_F(ScienceLabPlays, ABagGivenToTheLabCompletesItAndTheRestartRestoresTheLiveDinosaur) {
    ASSERT_EQ(Play(5, "4.9 quit\n"), 0);
    game::SaveData save = Saved();
    save.levelData.monumentsUnlocked[0] = true;
    save.levelData.checkPointSubmittedAmtDataList[0].monumentCheckPoint = 10;
    Write("PlayerSave", save.ToJson());

    // Out of the pit by the ladder and on to the dinosaur pen's fence, along it to beside the
    // donation pad between the pen and the lab and up into it; wait while the bones go in, step
    // out against the pen's fence, and watch the dinosaur for a while.
    test::Steering s;
    s.DigAFullBagAndClimbOut(10);
    s.Hold(0, 1, 6.0f).Hold(-1, 0, 0.81f).Hold(0, 1, 0.33f).Hold(0, 0, 4.0f).Hold(1, 0, 0.5f);
    ASSERT_EQ(Play(s.t + 40, s.End(38)), 0);
    std::string log = Log();
    const size_t full = Find(log, "bag full: 45 of 45 bones");
    Find(log, "giving 45 bones to the science lab of site 0");
    const size_t done = Find(log, "the science lab of site 0 is complete: 45 bones");
    const size_t roar = Find(log, "LiveDinosaur roars");
    const size_t walk = Find(log.substr(done), "LiveDinosaur walks to WayPoint");
    EXPECT_LT(full, done);
    EXPECT_LT(full, roar) << "the live dinosaur comes out of the completed lab";
    EXPECT_NE(walk, std::string::npos);
    Find(log, "EarnMoneyStation of site 0 pays 2 gold a bone");
    Find(log, "AdsStation of site 0 pays 4 gold a bone");
    Find(log, "the codex has a new dinosaur");
    Find(log, "the codex opens on the dinosaur page");
    save = Saved();
    EXPECT_EQ(save.levelData.checkPointSubmittedAmtDataList[0].monumentCheckPoint, 45);
    EXPECT_TRUE(save.playerData.shownCodex);

    // A new start: the lab is complete at once, the station pays double, the dinosaur is back.
    ASSERT_EQ(Play(8, "7.9 quit\n"), 0);
    log = Log();
    Find(log, "the science lab of site 0 is complete: 45 bones (restored)");
    Find(log, "EarnMoneyStation of site 0 pays 2 gold a bone");
    Find(log, "LiveDinosaur roars");
    EXPECT_EQ(Saved().levelData.checkPointSubmittedAmtDataList[0].monumentCheckPoint, 45);
}

}  // namespace
