#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/ui/Text.h"
#include "game/dig/DirtArea.h"
#include "game/dig/DirtLevel.h"
#include "game/dig/LevelManager.h"
#include "support/GameScene.h"

using namespace bf;
using namespace bf::game;

namespace {

// A world unit is a hundred pit units, and a layer of the game's pits is 2 world units deep.
constexpr float LAYER = 2.0f;

// The game scene from a save whose first pit is 1000 layers deep, where it digs no deeper: every
// finished layer is moved under the others and the one below takes its place. The digger is
// dropped into the pit and digs with the stick, running at the nearest block still standing.
struct DiggerAtTheDepthCap : test::GameScene {
    DirtArea* pit = nullptr;
    // How far below the active layer's top the digger's feet came in the first second after
    // each recycle.
    static constexpr float SETTLE = 1.0f;
    float lowest = std::numeric_limits<float>::infinity();

    void SetUp() override {
        saved = NewGame();
        saved->levelData.dirtAreaSaveDataList[0].upperDirtLevel = 1000;
        GameScene::SetUp();
        pit = LevelManager::instance()->GetCurrentDirtArea();
        ASSERT_NE(pit, nullptr);
        ASSERT_EQ(pit->upperCurrentLevel, 1000);
        MoveTo(Top(pit->currentActiveDirtLevel) + Vec3(0.0f, 0.5f, 0.0f));
    }
    static Vec3 Top(const DirtLevel* layer) { return layer->transform()->position(); }
    // Digs the active layer out; notes how low the digger's feet came in the first second.
    bool DigOutTheLayer() {
        return GameScene::DigOutTheLayer(pit, 60, [&](float t) {
            if (t < SETTLE) lowest = std::min(lowest, At().y - Top(pit->currentActiveDirtLevel).y);
        });
    }
};

}  // namespace

TEST_F(DiggerAtTheDepthCap, StaysOnTopOfTheLayersThroughEveryRecycleAndDigsOn) {
    const float top = Top(pit->currentActiveDirtLevel).y;
    for (int layer = 0; layer < 4; ++layer) {
        ASSERT_TRUE(DigOutTheLayer()) << "layer " << layer << ": the digger at " << At().y
                                      << ", the active top at " << Top(pit->currentActiveDirtLevel).y;
        if (layer == 0) lowest = std::numeric_limits<float>::infinity();  // it dropped in from above
        EXPECT_EQ(pit->upperCurrentLevel, 1000);
        EXPECT_EQ(pit->depthText->text, "Depth MAX");
        // The stack cycles where it stands: the active layer on top, the others right under it,
        // one layer apart, with no gap for the digger to drop into.
        EXPECT_NEAR(Top(pit->currentActiveDirtLevel).y, top, 1e-3f);
        std::vector<float> tops;
        for (const DirtLevel* l : pit->dirtLevels) tops.push_back(Top(l).y);
        std::sort(tops.begin(), tops.end());
        for (size_t i = 0; i < tops.size(); ++i)
            EXPECT_NEAR(tops[i], top - LAYER * static_cast<float>(tops.size() - 1 - i), 1e-3f) << i;
    }
    // After each recycle the digger breaks into the new active layer and stands on the one
    // under it, never lower.
    EXPECT_GT(lowest, -LAYER - 0.1f);
}
