#include <gtest/gtest.h>

#include <cmath>

#include "game/dig/Dirt.h"
#include "game/dig/DirtArea.h"
#include "game/dig/DirtLevel.h"
#include "game/dig/LevelManager.h"
#include "support/GameScene.h"

using namespace bf;
using namespace bf::game;

namespace {

// The game scene from a save whose first pit is 24 layers deep. The digger is dropped onto the
// active layer, digs it out with the stick and, layer after layer, runs into the shaft's walls
// and corners the way a player chasing a bone by the wall does, while the layers recycle under it.
struct DiggerInTheShaft : test::GameScene {
    DirtArea* pit = nullptr;
    Vec3 middle{0.0f};
    // The hole spans 8 units either way of its middle; the digger's body stays inside it.
    static constexpr float HALF = 8.0f;
    // A layer is 2 units deep; the digger stands on the layer under the active one at most.
    static constexpr float LAYER = 2.0f;

    void SetUp() override {
        saved = NewGame();
        saved->levelData.dirtAreaSaveDataList[0].upperDirtLevel = 24;
        GameScene::SetUp();
        pit = LevelManager::instance()->GetCurrentDirtArea();
        ASSERT_NE(pit, nullptr);
        // The middle of the hole: halfway between the outermost blocks of a layer.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const Dirt* d : pit->currentActiveDirtLevel->spawnedDirt) {
            lo = glm::min(lo, d->transform()->position());
            hi = glm::max(hi, d->transform()->position());
        }
        middle = (lo + hi) * 0.5f;
        MoveTo(pit->currentActiveDirtLevel->transform()->position() + Vec3(0.0f, 0.5f, 0.0f));
    }
    bool Inside() const {
        const Vec3 at = At();
        return std::abs(at.x - middle.x) < HALF && std::abs(at.z - middle.z) < HALF &&
               at.y > pit->currentActiveDirtLevel->transform()->position().y - 3 * LAYER;
    }
};

}  // namespace

TEST_F(DiggerInTheShaft, RunningIntoTheWallsItStaysInThePit) {
    const Vec2 walls[] = {{0, 1},       {1, 0},        {0, -1},       {-1, 0},
                          {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
    for (int layer = 0; layer < 3; ++layer) {
        ASSERT_TRUE(DigOutTheLayer(pit, 60,
                                   [&](float) {
                                       ASSERT_TRUE(Inside())
                                           << "digging, at " << At().x << ", " << At().y << ", " << At().z;
                                   }))
            << "layer " << layer;
        for (const Vec2& wall : walls) {
            Steer(
                wall, [] { return false; }, 1.5f);
            ASSERT_TRUE(Inside()) << "layer " << layer << ", pushed (" << wall.x << ", " << wall.y
                                  << "): the digger at " << At().x << ", " << At().y << ", " << At().z;
        }
    }
}
