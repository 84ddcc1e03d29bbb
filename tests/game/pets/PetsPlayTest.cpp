#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "game/core/SaveData.h"
#include "support/HeadlessPlay.h"

using namespace bf;

namespace {

// The whole game played headless from a save whose pet hub is open, with gems to roll and the
// second site bought: the player walks into the pet shop, rolls twice, equips a pet, buys the second
// slot and equips another in the inventory and walks over the bridge to the second site with both pets
// behind, the second after the first.
using PetsPlay = test::HeadlessPlay;

// The headless screen is 540 x 1170: the panels' canvas (laid out for 1080 wide) is drawn at
// half size, centred at (270, 585), and the top row sits 100 canvas units lower on this tall
// screen. Points are pixels from the top-left corner.
struct Taps {
    std::ostringstream s;
    void Tap(float t, int x, int y) {
        s << t << " pointer down " << x << ' ' << y << '\n'
          << t + 0.05f << " pointer up " << x << ' ' << y << '\n';
    }
    void Stick(float t, float x, float y) { s << t << " stick " << x << ' ' << y << '\n'; }
};

std::string Script() {
    Taps s;
    // From the start in front of the pit: right, then up to the pet hub's entrance beside it.
    s.Stick(4.5f, 1, 0);
    s.Stick(6.24f, 0, 1);
    s.Stick(8.05f, 1, 0);
    s.Stick(8.7f, 0, 0);
    s.Tap(9.6f, 270, 890);   // ROLL
    s.Tap(10.4f, 270, 805);  // ROLL AGAIN
    s.Tap(11.2f, 457, 327);  // close the outcome
    s.Tap(12.0f, 494, 175);  // PETS
    s.Tap(12.8f, 96, 577);   // the first owned pet: equip it
    s.Tap(13.1f, 270, 410);  // buy the second slot
    s.Tap(13.4f, 212, 577);  // the second owned pet: equip it behind the first
    s.Tap(13.7f, 485, 232);  // close the inventory
    // Left of the shop, up to the bridge, and over it onto the second site.
    s.Stick(14.0f, -1, 0);
    s.Stick(14.6f, 0, 1);
    s.Stick(16.1f, 1, 0);
    s.Stick(20.6f, 0, 0);  // short of the second site's science lab
    s.s << "24 quit\n";
    return s.s.str();
}

}  // namespace

TEST_F(PetsPlay, RollsTwiceEquipsAPetAndItFollowsOverTheBridge) {
    ASSERT_EQ(Play(5, "4.9 quit\n"), 0);
    game::SaveData save = Saved();
    save.playerData.gem = 30;
    save.playerData.gold = 600;
    save.levelData.petHubsUnlocked[0] = true;
    save.tutorialSaveData = {true, true, true, true, true, true};
    // The second site is bought.
    save.AddSite();
    Write("PlayerSave", save.ToJson());

    ASSERT_EQ(Play(24, Script()), 0);
    const std::string log = Log();
    const size_t opened = log.find("the pet shop of site 0 opens");
    const size_t first = log.find("rolled ");
    const size_t second = log.find("rolled ", first + 1);
    const size_t equipped = log.find(" equipped: 2 pets follow");
    const size_t crossed = log.find("crossed the bridge onto site 1");
    ASSERT_NE(opened, std::string::npos) << log;
    ASSERT_NE(second, std::string::npos) << log;
    ASSERT_NE(equipped, std::string::npos) << log;
    ASSERT_NE(crossed, std::string::npos) << log;
    EXPECT_LT(opened, first);
    EXPECT_LT(second, equipped);
    EXPECT_LT(equipped, crossed);

    // The pet came over the bridge too, a few units behind the character.
    std::smatch m;
    const std::regex onto(
        R"(pet ([A-Za-z ]+) came onto site 1 at \(([-0-9.]+), [-0-9.]+, ([-0-9.]+)\), ([0-9.]+) from)");
    ASSERT_TRUE(std::regex_search(log, m, onto)) << log;
    EXPECT_LT(std::stof(m[4].str()), 4.0f) << m[0];
    EXPECT_EQ(log.find("catches up"), std::string::npos) << "it walked all the way: " << log;
    // Both end on the second site, past the seam at x = 38.5, each close behind what it follows.
    const std::regex rests(R"(pet [A-Za-z ]+ rests at \(([-0-9.]+), [-0-9.]+, [-0-9.]+\), ([0-9.]+) from)");
    int onSiteOne = 0;
    for (auto it = std::sregex_iterator(log.begin() + static_cast<long>(crossed), log.end(), rests);
         it != std::sregex_iterator(); ++it) {
        EXPECT_LT(std::stof((*it)[2].str()), 4.0f) << (*it)[0];
        if (std::stof((*it)[1].str()) > 39.0f) ++onSiteOne;
    }
    EXPECT_GE(onSiteOne, 2) << log;

    save = Saved();
    EXPECT_EQ(save.playerData.gem, 10) << "two rolls of 10 gems";
    EXPECT_EQ(save.playerData.gold, 100) << "the second slot for 500";
    EXPECT_EQ(save.playerData.petSlotUnlockedCount, 2);
    EXPECT_FALSE(save.playerData.petsUnlocked[0].petIndexUnlocked.empty());
    ASSERT_EQ(save.playerData.petEquipped.size(), 2u);
    EXPECT_EQ(save.playerData.petEquipped[0].levelIndex, 0);
    EXPECT_EQ(save.playerData.petEquipped[1].levelIndex, 0);
}
