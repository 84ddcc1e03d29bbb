#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Autoplay.h"
#include "content/Services.h"
#include "engine/services/AdNetworkSimulator.h"
#include "engine/ui/RectTransform.h"
#include "game/dig/Dirt.h"
#include "game/dig/DirtArea.h"
#include "game/dig/DirtLevel.h"
#include "game/dig/LevelManager.h"
#include "game/pets/PetInventoryCanvas.h"
#include "game/player/Player.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIManager.h"
#include "support/GameScene.h"
#include "support/HeadlessPlay.h"

namespace bf::test {
namespace {

class Autoplay : public HeadlessPlay {
  protected:
    std::string Sub(const std::string& name) const {
        std::string path = dir / name;
        std::filesystem::create_directories(path);
        return path;
    }
};

// From a new game the bot digs, climbs out, sells and pays the first unlock, through the stick
// alone.
TEST_F(Autoplay, FromANewGameItDigsSellsAndOpensTheHelperHub) {
    ASSERT_EQ(Run({"--headless", "--no-ads", "--autoplay", "--seconds", "420", "--data-dir", dir.path()}), 0);
    const game::SaveData save = Saved();
    ASSERT_FALSE(save.levelData.helperHubsUnlocked.empty());
    EXPECT_TRUE(save.levelData.helperHubsUnlocked[0]) << "the helper hub (25 gold) is bought";
    EXPECT_GE(save.levelData.dirtAreaSaveDataList[0].upperDirtLevel, 2) << "the pit is dug deeper";
    const std::string log = Log();
    EXPECT_NE(log.find("climbed out of the pit"), std::string::npos);
    EXPECT_NE(log.find("autoplay: site 0"), std::string::npos) << "a progress line every simulated minute";
    EXPECT_NE(log.find("autoplay summary"), std::string::npos);
}

// With gold and gems in hand and the first site's hubs open, the bot walks into the helper shop
// and hires and upgrades helpers by the panel's buttons, walks into the pet shop and rolls while
// the gems last (10 gems a roll on the first site), and wears a pet from the PETS panel.
TEST_F(Autoplay, HiresAndUpgradesHelpersRollsPetsAndWearsOne) {
    ASSERT_EQ(Run({"--headless", "--no-ads", "--seconds", "5", "--data-dir", dir.path()}), 0);
    game::SaveData save = Saved();
    save.playerData.gold = 2000;
    save.playerData.gem = 30;
    save.levelData.helperHubsUnlocked[0] = true;
    save.levelData.petHubsUnlocked[0] = true;
    save.tutorialSaveData = {true, true, true, true, true, true};
    Write("PlayerSave", save.ToJson());

    ASSERT_EQ(Run({"--headless", "--no-ads", "--autoplay", "--seconds", "120", "--data-dir", dir.path()}), 0);
    save = Saved();
    const std::string log = Log();
    EXPECT_NE(log.find("the helper shop of site 0 opens"), std::string::npos);
    int hired = 0, upgrades = 0;
    for (const game::AISaveData& slot : save.levelData.aiShopSaveData[0].aiShopSaveData) {
        hired += slot.unlocked;
        upgrades += slot.upgradeCount;
    }
    EXPECT_GE(hired, 2) << log;
    EXPECT_GE(upgrades, 1) << log;
    EXPECT_NE(log.find("the pet shop of site 0 opens"), std::string::npos);
    EXPECT_EQ(save.playerData.gem, 0) << "three rolls of 10 gems";
    ASSERT_FALSE(save.playerData.petsUnlocked.empty());
    EXPECT_FALSE(save.playerData.petsUnlocked[0].petIndexUnlocked.empty());
    ASSERT_FALSE(save.playerData.petEquipped.empty());
    EXPECT_EQ(save.playerData.petEquipped[0].levelIndex, 0) << "a pet of the first site is worn";
    EXPECT_NE(log.find("equipped: 1 pets follow"), std::string::npos);
}

// The first site's whole tutorial, from a new game: digging, selling, the helper hub, the
// science lab and its donations, the next site, each milestone saved as a player reaches it.
TEST_F(Autoplay, ANewGameCompletesTheFirstSitesTutorialWithinHalfAnHour) {
    ASSERT_EQ(Run({"--headless", "--no-ads", "--autoplay", "--seconds", "1800", "--data-dir", dir.path()}),
              0);
    const game::TutorialSaveData t = Saved().tutorialSaveData;
    EXPECT_TRUE(t.earnMoneyTute);
    EXPECT_TRUE(t.unlockShopTute);
    EXPECT_TRUE(t.unlockScienceLab);
    EXPECT_TRUE(t.donateScienceLab);
    EXPECT_TRUE(t.unlockNewLevel);
    EXPECT_TRUE(t.tutorialCompleted);
    EXPECT_NE(Log().find("the science lab of site 0 is complete"), std::string::npos);
}

// The long run, in scripts/test.sh after the suite (BF_AUTOPLAY_LONG=1, about a minute): from a
// new game through the first three sites onto the fourth, with helpers hired and pets worn.
TEST_F(Autoplay, LongFromANewGameItReachesTheFourthSite) {
    if (!std::getenv("BF_AUTOPLAY_LONG")) GTEST_SKIP() << "set BF_AUTOPLAY_LONG=1 for the long run";
    ASSERT_EQ(Run({"--headless", "--no-ads", "--autoplay", "--seconds", "6000", "--data-dir", dir.path()}),
              0);
    const game::SaveData save = Saved();
    const std::string log = Log();
    EXPECT_EQ(save.levelData.levelUnlockedCount, 4) << "all four sites are open";
    ASSERT_EQ(save.levelData.dirtAreaSaveDataList.size(), 4u);
    EXPECT_GE(save.levelData.dirtAreaSaveDataList[3].upperDirtLevel, 1) << "the fourth site's pit is dug";
    EXPECT_NE(log.find("crossed the bridge onto site 3"), std::string::npos);
    int hired = 0;
    for (const game::AIShopSaveData& site : save.levelData.aiShopSaveData)
        for (const game::AISaveData& slot : site.aiShopSaveData) hired += slot.unlocked;
    EXPECT_GE(hired, 2) << "helpers hired on the way";
    ASSERT_FALSE(save.playerData.petEquipped.empty());
    EXPECT_FALSE(save.playerData.petEquipped[0].empty()) << "a pet worn";
}

// A recorded run replays headless from the same start and seed to the same save, byte for byte:
// the bot's run, and a session in the window with its real, varying frame times.
TEST_F(Autoplay, RecordedSessionsReplayToTheSameSaveBytes) {
    const std::string botRun = Sub("bot"), botReplay = Sub("bot-replay");
    const std::string botRecording = dir / "bot.txt";
    ASSERT_EQ(Run({"--headless", "--no-ads", "--autoplay", "--seconds", "75", "--seed", "7", "--record",
                   botRecording, "--data-dir", botRun}),
              0);
    ASSERT_EQ(Run({"--headless", "--no-ads", "--seed", "7", "--seconds", "80", "--input", botRecording,
                   "--data-dir", botReplay}),
              0);
    const std::string botSave = Read(botRun + "/PlayerSave");
    ASSERT_FALSE(botSave.empty());
    EXPECT_EQ(Read(botReplay + "/PlayerSave"), botSave);
    // Without --seconds the replay plays to the recording's quit, not the default 10 s.
    const std::string untilQuit = Sub("bot-replay-to-its-quit");
    ASSERT_EQ(Run({"--headless", "--no-ads", "--seed", "7", "--input", botRecording, "--data-dir", untilQuit}), 0);
    EXPECT_EQ(Read(untilQuit + "/PlayerSave"), botSave);

    // The window (SDL's offscreen driver in the suite) steps real frame times.
    const std::string windowRun = Sub("window"), windowReplay = Sub("window-replay");
    const std::string windowRecording = dir / "window.txt";
    const std::string steer = Write("walk.txt", "4.5 stick 0 1\n6.5 stick 0.7 0.7\n7.5 stick 0 0\n");
    ASSERT_EQ(Run({"--no-ads", "--seconds", "8", "--input", steer, "--record", windowRecording, "--data-dir",
                   windowRun}),
              0);
    const std::string recording = Read(windowRecording);
    EXPECT_NE(recording.find(" frame "), std::string::npos) << "the frames' own durations are recorded";
    ASSERT_EQ(Run({"--headless", "--no-ads", "--input", windowRecording, "--data-dir", windowReplay}), 0);
    const std::string windowSave = Read(windowRun + "/PlayerSave");
    ASSERT_NE(windowSave.find("\"currentExp\":"), std::string::npos);
    EXPECT_EQ(Read(windowReplay + "/PlayerSave"), windowSave);
}

// The simulated ad network, set up before the game starts and gone only after it ends.
struct SimulatedAdverts {
    AdNetworkSimulator network;
    AdNetwork::Override use{network};
};

// The bot in the game scene with adverts on: interstitials show over everything and stop the
// game's clock while they do. The player is at level 5 (interstitials show from level 4) with
// two pets of the first site, one worn, and a second slot free.
class AutoplayWithAdverts : public SimulatedAdverts, public GameScene {
  protected:
    void SetUp() override {
        AdNetworkSimulator::Settings settings = content::AdNetworkSettings(1);
        settings.failShare = 0;  // every advert loads
        network.Configure(settings);
        game::SaveData save = NewGame();
        save.playerData.playerLevel = 5;
        save.playerData.petSlotUnlockedCount = 2;
        save.playerData.petsUnlocked = {{{0, 1}}};
        save.playerData.petEquipped = {{0, 0}, {}};
        saved = save;
        GameScene::SetUp();
    }
};

// An interstitial that shows while the pets' panel is closing (as one does when a sale ends
// then) holds the panel half shut with the game's clock: the bot closes the advert by its
// cross first, the panel finishes closing and the bot goes back to digging.
TEST_F(AutoplayWithAdverts, AnAdvertOverThePetsPanelIsClosedFirst) {
    auto* ads = game::AdsManager::instance();
    ASSERT_NE(ads, nullptr);
    // The first interstitial may show 45 s into the game, once one has loaded.
    ASSERT_TRUE(RunUntil([&] { return ads->showInterstitialAdsCountdown <= 0 && ads->interstitialAdsLoaded; },
                         60));
    app::Autoplay bot(world, 1);
    auto step = [&] {
        bot.Tick(DT);
        world.Step(DT);
    };
    game::PetInventoryCanvas* pets = game::UIManager::instance()->inventoryCanvas;
    auto* player = game::Player::instance();
    // The bot opens the PETS panel, wears the second pet and presses the panel's close button.
    bool closing = false;
    for (float t = 0; t < 10 && !closing; t += DT) {
        step();
        closing = player->petsEquipped.size() == 2 && pets->isOpen() &&
                  pets->panel->transform()->localScale().x < 0.9f;
    }
    ASSERT_TRUE(closing) << "the bot wears the second pet and closes the panel";
    ads->ShowInterstitialAd();
    ASSERT_TRUE(network.showingFullScreen());
    for (float t = 0; t < 10 && (pets->isOpen() || network.showingFullScreen()); t += DT) step();
    EXPECT_FALSE(network.showingFullScreen()) << "the advert is closed";
    EXPECT_FALSE(pets->isOpen()) << "the pets' panel has shut";
    for (float t = 0; t < 1; t += DT) step();
    EXPECT_EQ(bot.goal().rfind("digging", 0), 0u) << bot.goal();
}

// A rewarded advert (the game offers one for a helper's hire) is watched to its reward and
// only then closed: closed before, it gives nothing and is offered again, over and over.
TEST_F(AutoplayWithAdverts, ARewardedAdvertIsWatchedToItsReward) {
    auto* ads = game::AdsManager::instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !ads->rewardedADQueue.empty(); }, 30)) << "a rewarded advert loads";
    app::Autoplay bot(world, 1);
    int rewarded = 0, failed = 0;
    ads->ShowRewardedAd([&] { ++rewarded; }, [&] { ++failed; });
    ASSERT_TRUE(network.showingFullScreen());
    for (float t = 0; t < 15 && network.showingFullScreen(); t += DT) {
        bot.Tick(DT);
        world.Step(DT);
    }
    EXPECT_FALSE(network.showingFullScreen()) << "the advert is closed once its reward is earned";
    for (int i = 0; i < 10; ++i) world.Step(DT);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(failed, 0);
}

// The first site dug down to depth 100, where its lift is on, and the digger brought down to
// the pit floor by it.
class AutoplayBesideTheLift : public GameScene {
  protected:
    void SetUp() override {
        game::SaveData save = NewGame();
        save.levelData.dirtAreaSaveDataList[0].upperDirtLevel = 100;
        saved = save;
        GameScene::SetUp();
        // Round the pit's right side to the surface behind it, in front of the lift, and
        // towards the pit into its top end.
        ASSERT_TRUE(Steer({1, 0}, [&] { return At().x >= 11.5f; }, 4));
        ASSERT_TRUE(Steer({0, 1}, [&] { return At().z >= 10.5f; }, 6));
        ASSERT_TRUE(Steer({-1, 0}, [&] { return At().x <= 5.0f; }, 3));
        ASSERT_TRUE(Steer({0, -1}, [&] { return pc->onLift; }, 3));
        ASSERT_TRUE(Steer({0, 0}, [&] { return !pc->onLift; }, 4));
        ASSERT_LT(At().y, -150.0f) << "on the pit floor";
        // Off to the left of the lift on the floor, so that the blocks nearest to dig next run
        // along the back wall past the lift's bottom end.
        ASSERT_TRUE(Steer({-1, 0}, [&] { return At().x <= 1.0f; }, 6));
        Input::Of(world).ClearStick();
    }
};

// Digging on from there, the bot keeps out of the lift's bottom end (walked into, it carries
// the digger up to the surface, and a deep pit's ladder takes a minute to climb down again):
// it digs the back row, the block in front of the lift too, from the pit's side.
TEST_F(AutoplayBesideTheLift, DigsWithoutRidingTheLiftUp) {
    const game::DirtLevel* layer = game::LevelManager::instance()->GetCurrentDirtArea()->currentActiveDirtLevel;
    game::Dirt* inFront = nullptr;  // the back row's block before the lift (x 5, z 7)
    for (game::Dirt* d : layer->spawnedDirt) {
        const Vec3 p = d->transform()->position();
        if (std::abs(p.x - 5.0f) < 0.5f && std::abs(p.z - 7.0f) < 0.5f) inFront = d;
    }
    ASSERT_NE(inFront, nullptr);
    auto dug = [&] { return !inFront->active || !inFront->gameObject()->activeInHierarchy(); };
    ASSERT_FALSE(dug());
    app::Autoplay bot(world, 1);
    float ridden = 0;
    for (float t = 0; t < 30 && !dug(); t += DT) {
        bot.Tick(DT);
        world.Step(DT);
        if (pc->onLift) ridden += DT;
    }
    EXPECT_TRUE(dug()) << "the block in front of the lift is dug";
    for (float t = 0; t < 3; t += DT) {
        bot.Tick(DT);
        world.Step(DT);
        if (pc->onLift) ridden += DT;
    }
    EXPECT_EQ(ridden, 0.0f) << "the lift carried the digger";
}

}  // namespace
}  // namespace bf::test
