#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/FakeHaptics.h"
#include "game/core/SaveManager.h"
#include "game/dig/Dirt.h"
#include "game/dig/DirtArea.h"
#include "game/dig/DirtLevel.h"
#include "game/dig/LayerHint.h"
#include "game/dig/LevelManager.h"
#include "support/GameScene.h"
#include "support/TestDataDir.h"

using namespace bf;

namespace {

constexpr float DT = 1.0f / 60;

// The game scene as it ships, on a new save, with the digger walked into the first layer.
struct LayerHintScene : test::GameScene {
    game::LayerHint* hint = nullptr;

    void SetUp() override {
        GameScene::SetUp();
        game::DirtArea* pit = game::LevelManager::instance()->GetCurrentDirtArea();
        ASSERT_NE(pit, nullptr);
        hint = pit->GetComponent<game::LayerHint>();
        ASSERT_NE(hint, nullptr);
    }
    void Walk(Vec2 stick, float seconds) {
        Input::Of(world).SetStick(stick);
        world.Run(seconds, DT);
        Input::Of(world).ClearStick();
    }
    // Whether every block still standing shows its own white look.
    bool AllPlain() const {
        for (game::Dirt* d : hint->StandingBlocks())
            for (MeshRenderer* r : d->dirtMeshes)
                if (r->color() != Colors::WHITE) return false;
        return true;
    }
};

}  // namespace

TEST_F(LayerHintScene, AStalledLayerPulsesItsStandingBlocksUntilTheNextBreak) {
    // Nothing is pointed out before the layer is begun, however long the digger waits.
    world.Run(6.0f, DT);
    EXPECT_FALSE(hint->hinting());

    Walk({0, 1}, 1.2f);  // into the pit: a few blocks break
    const size_t standing = hint->StandingBlocks().size();
    ASSERT_GT(standing, 0u);
    ASSERT_LT(standing, 64u) << "the layer is begun";
    world.Run(3.5f, DT);
    EXPECT_FALSE(hint->hinting()) << "not within the first seconds";
    EXPECT_TRUE(AllPlain());
    world.Run(1.0f, DT);
    EXPECT_TRUE(hint->hinting()) << "four seconds without a break";
    world.Run(0.4f, DT);  // half a pulse: at its brightest
    EXPECT_FALSE(AllPlain()) << "the standing blocks pulse";
    EXPECT_TRUE(log.Contains("layer hint:"));

    Walk({1, 0}, 0.6f);  // the next break ends it
    EXPECT_FALSE(hint->hinting());
    EXPECT_TRUE(AllPlain());
}
