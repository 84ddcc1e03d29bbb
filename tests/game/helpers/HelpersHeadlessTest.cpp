#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/HeadlessPlay.h"

using bf::test::HeadlessPlay;

namespace {

// The shop's buttons on the headless phone screen (540 x 1170, the panel laid out for it):
// the first entry's gold (or advert) button and the close button, in pixels from the top left.
constexpr const char* TAP_SLOT_0 = "420 392";
constexpr const char* TAP_CLOSE = "500 205";

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string Tap(float t, const char* where) {
    return std::to_string(t) + " pointer down " + where + "\n" + std::to_string(t + 0.05f) + " pointer up " +
           where + "\n";
}

struct HelpersHeadless : HeadlessPlay {
    // A game past its tutorial, the first site dug two layers down, the helper hub open and
    // `gold` in the purse.
    void MakeSave(int gold) {
        ASSERT_EQ(Play(5, "4.9 quit\n"), 0);
        bf::game::SaveData save = Saved();
        save.playerData.gold = gold;
        save.levelData.helperHubsUnlocked.assign(1, true);
        save.levelData.dirtAreaSaveDataList[0].upperDirtLevel = 2;
        save.tutorialSaveData = {true, true, true, true, true, true};
        Write("PlayerSave", save.ToJson());
    }
};

}  // namespace

// Hired in the shop by pressing its buttons, a helper earns on its own: ten minutes with no
// input later the purse has grown from its sales alone, and it has been down, dug, climbed out
// and sold more than once.
TEST_F(HelpersHeadless, AHelperHiredInTheShopEarnsForTenMinutesOnItsOwn) {
    MakeSave(300);
    // Along the front of the pit to the helper tent's entrance; the shop opens there. The first
    // entry's button hires: for 250 gold, or, when that entry offers the advert, for the advert
    // (headless runs reward adverts at once). Then the panel is closed.
    std::string script = "4.5 stick 1 0\n6.8 stick 0 0\n";
    script += Tap(8.0f, TAP_SLOT_0) + Tap(9.0f, TAP_CLOSE);
    ASSERT_EQ(Play(10 + 600, script), 0);
    const std::string log = Log();
    ASSERT_NE(log.find("the helper shop of site 0 opens with 300 gold"), std::string::npos) << log;
    ASSERT_NE(log.find("hired helper slot"), std::string::npos);
    EXPECT_EQ(Count(log, "hired helper slot 0 of site 0"), 1u);
    EXPECT_GE(Count(log, "climbs down the ladder"), 2u);
    EXPECT_GE(Count(log, "and digs"), 2u);
    EXPECT_GE(Count(log, "climbed out of the pit"), 2u);
    EXPECT_GE(Count(log, "handed in"), 2u);
    bf::game::SaveData save = Saved();
    const bool byAdvert = log.find("hired helper slot 0 of site 0 for an advert") != std::string::npos;
    EXPECT_GT(save.playerData.gold, byAdvert ? 300 : 300 - 250) << "the helper's sales";
    EXPECT_TRUE(save.levelData.aiShopSaveData[0].aiShopSaveData[0].unlocked);
}
