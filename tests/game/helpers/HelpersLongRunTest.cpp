#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/game/helpers/HelperFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::HelperScene;

namespace {

// The longest a helper may stay on one spot (a hand-in of a big bag takes under a second).
constexpr float MOST_STILL_SECONDS = 20.0f;

struct Watch {
    Vec3 at{0.0f};
    float stillSince = 0;
    float longestStill = 0;
};

// Four helpers upgraded three times each work the first site's pit for `minutes`: each hands in
// at least `handIns` bags, none stays on one spot longer than 20 s, none is ever replaced.
void FourHelpersWork(HelperScene& scene, int depth, float minutes, int handIns) {
    scene.LoadGame(depth);
    AIData& data = scene.Site()->myLevelData.levelAIData;
    std::vector<AINavMesh*> helpers;
    for (int slot = 0; slot < 4; ++slot) {
        data.upgradeCount[static_cast<size_t>(slot)] = 3;
        helpers.push_back(scene.Hire(slot));
        scene.world.Run(1.0f, HelperScene::DT);
    }
    std::vector<Watch> watch(helpers.size());
    const int frames = static_cast<int>(minutes * 60.0f / HelperScene::DT);
    for (int f = 0; f < frames; ++f) {
        scene.world.Step(HelperScene::DT);
        const float now = static_cast<float>(f) * HelperScene::DT;
        for (size_t i = 0; i < helpers.size(); ++i) {
            const Vec3 p = helpers[i]->transform()->position();
            Watch& w = watch[i];
            if (glm::distance(p, w.at) > 0.05f) {
                w.at = p;
                w.stillSince = now;
            }
            w.longestStill = std::max(w.longestStill, now - w.stillSince);
        }
    }
    for (size_t i = 0; i < helpers.size(); ++i) {
        SCOPED_TRACE(helpers[i]->GetMyName());
        EXPECT_GE(helpers[i]->completedHandIns, handIns);
        EXPECT_LE(watch[i].longestStill, MOST_STILL_SECONDS);
        EXPECT_TRUE(helpers[i]->gameObject()->activeSelf());
    }
    EXPECT_EQ(scene.Site()->spawnedAI.size(), 4u) << "no helper was lost and replaced";
    EXPECT_FALSE(scene.log.Contains("is replaced"));
}

}  // namespace

// Five minutes in the default suite, by the ladder and by the lift (two platforms for four).
TEST_F(HelperScene, FourUpgradedHelpersShareOnePitForFiveMinutes) {
    FourHelpersWork(*this, 3, 5, 2);
}

TEST_F(HelperScene, FourUpgradedHelpersShareOnePitAndItsLiftForFiveMinutes) {
    FourHelpersWork(*this, 111, 5, 2);
}

// The half hour, for BF_LONG_TESTS=1 runs (docs/helpers.md).
TEST_F(HelperScene, LongFourUpgradedHelpersShareOnePitForHalfAnHour) {
    if (!std::getenv("BF_LONG_TESTS")) GTEST_SKIP() << "set BF_LONG_TESTS=1 for the half-hour run";
    FourHelpersWork(*this, 3, 30, 10);
}
