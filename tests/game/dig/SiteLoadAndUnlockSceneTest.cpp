#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/core/SaveData.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/helpers/AINavMesh.h"
#include "game/player/Player.h"
#include "game/services/AnalyticsManager.h"
#include "support/GameScene.h"

using namespace bf;
using game::SubmissionCheckPoint;

namespace {
constexpr float DT = 1.0f / 60;

// The middle of a checkpoint's unlock pad, on the ground.
Vec3 OnThePad(const SubmissionCheckPoint* cp) {
    const Vec3 c = cp->unlockCollider->bounds().center;
    return {c.x, 0.0f, c.z};
}

SubmissionCheckPoint* Find(const game::Level* site, bool SubmissionCheckPoint::*kind) {
    for (SubmissionCheckPoint* cp : site->submissionCheckPoints)
        if (cp && cp->*kind) return cp;
    return nullptr;
}

// The game scene loaded from a save in which the first site's science lab is still locked but
// its donation slot holds bones (a save edited, or written by an older game), and its first
// helper is hired and sent to the lab.
struct LoadedFirstSite : test::GameScene {
    void SetUp() override {
        game::SaveData save = NewGame();
        save.levelData.checkPointSubmittedAmtDataList.at(0).monumentCheckPoint = 7;
        save.levelData.checkPointSubmittedAmtDataList.at(0).earnMoneyCheckPoint = 40;
        auto& helper = save.levelData.aiShopSaveData.at(0).aiShopSaveData.at(0);
        helper.unlocked = true;
        helper.monumentRoute = true;
        saved = std::move(save);
        GameScene::SetUp();
        world.Run(2.5f, DT);  // the start-up spawns the hired helpers one a second
    }
    game::Level* Site() const { return game::LevelManager::instance()->activeLevelArea.at(0); }
};

}  // namespace

TEST_F(LoadedFirstSite, ALockedScienceLabTakesNoDonatedCountFromTheSave) {
    SubmissionCheckPoint* lab = Find(Site(), &SubmissionCheckPoint::monument);
    ASSERT_NE(lab, nullptr);
    EXPECT_FALSE(lab->unlocked);
    EXPECT_EQ(lab->monumentMoneyReceived, 0);
    // The station's running amount does come back.
    EXPECT_EQ(Site()->GetEarnMoneyCheckPoint()->moneyReceived, 40);
}

TEST_F(LoadedFirstSite, TheSavedHelperIsSpawnedOnItsSavedRoute) {
    ASSERT_EQ(Site()->spawnedAI.size(), 1u);
    game::AINavMesh* helper = Site()->spawnedAI[0];
    EXPECT_EQ(helper->myShopIndex, 0);
    EXPECT_FALSE(helper->submitMoney) << "sent to the science lab, as saved";
}

// ---------------------------------------------------------------- unlocking the next site

namespace {

// A new game whose player has more than the first site's next-site price; the digger walks onto the
// level unlocker's pad and pays it off.
struct UnlockingTheNextSite : test::GameScene {
    SubmissionCheckPoint* unlocker = nullptr;
    game::AnalyticsManager* analytics = nullptr;
    void SetUp() override {
        GameScene::SetUp();
        unlocker =
            Find(game::LevelManager::instance()->activeLevelArea.at(0), &SubmissionCheckPoint::unlockLevel);
        ASSERT_NE(unlocker, nullptr);
        analytics = game::AnalyticsManager::instance();
        ASSERT_NE(analytics, nullptr);
    }
    void PayTheUnlocker() {
        // More than the price: the payment ticks grow, and one larger than what is left in the purse
        // moves nothing.
        game::Player::instance()->AddGold(600, false);
        MoveTo(OnThePad(unlocker));
        ASSERT_TRUE(RunUntil([] { return game::LevelManager::instance()->activeLevelArea.size() == 2; }, 15));
        MoveTo({0.0f, 0.0f, -20.0f});
        world.Run(1.0f, DT);
    }
    int Logged(game::AnalyticsManager::LOGEVENTTYPE kind, int value) const {
        return static_cast<int>(std::count(analytics->loggedEvents.begin(), analytics->loggedEvents.end(),
                                           std::make_pair(kind, value)));
    }
};

}  // namespace

TEST_F(UnlockingTheNextSite, LogsTheSecondSitesIndexAndStartsIt) {
    PayTheUnlocker();
    EXPECT_EQ(Logged(game::AnalyticsManager::LOGEVENTTYPE::UNLOCKED_SITE, 1), 1);
    EXPECT_EQ(Logged(game::AnalyticsManager::LOGEVENTTYPE::UNLOCKED_SITE, 0), 0);
    // The new site's start-up has baked its ground as it stands once built: baking again finds
    // nothing new.
    game::Level* next = game::LevelManager::instance()->activeLevelArea.at(1);
    ASSERT_FALSE(next->myNav.empty());
    std::vector<int> polygons;
    for (NavMeshSurface* s : next->myNav) polygons.push_back(s->polygonCount());
    next->BakeMesh();
    for (size_t i = 0; i < next->myNav.size(); ++i) EXPECT_EQ(next->myNav[i]->polygonCount(), polygons[i]);
    // Not the last possible site: it has a level unlocker with a price.
    SubmissionCheckPoint* nextUnlocker = Find(next, &SubmissionCheckPoint::unlockLevel);
    ASSERT_NE(nextUnlocker, nullptr);
    EXPECT_FALSE(nextUnlocker->isMaxLevelUnlocker);
}

TEST_F(UnlockingTheNextSite, WithNoSiteRecordBeyondItTheNewSitesUnlockerIsTheCurator) {
    // Only two site records, fewer than the four sites the game allows.
    game::LevelManager::instance()->levelDatas.resize(2);
    PayTheUnlocker();
    game::Level* next = game::LevelManager::instance()->activeLevelArea.at(1);
    SubmissionCheckPoint* curator = Find(next, &SubmissionCheckPoint::unlockLevel);
    ASSERT_NE(curator, nullptr);
    EXPECT_TRUE(curator->isMaxLevelUnlocker);
}
