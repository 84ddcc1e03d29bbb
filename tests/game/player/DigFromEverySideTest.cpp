#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "game/core/Const.h"
#include "game/dig/DirtArea.h"
#include "game/dig/DirtLevel.h"
#include "game/dig/LevelManager.h"
#include "support/CaseNames.h"
#include "support/GameScene.h"

using namespace bf;

namespace {

// The digger on the turf beside the untouched first pit (its hole spans -8 to 8 along x and z),
// pushed with the stick onto the grass.
struct Approach {
    const char* what;
    Vec3 from;
    Vec2 stick;
};

const Approach APPROACHES[] = {
    {"away from the camera", {0.0f, 0.0f, -10.0f}, {0.0f, 1.0f}},
    {"towards the camera", {0.0f, 0.0f, 10.0f}, {0.0f, -1.0f}},
    {"to the right", {-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f}},
    {"to the left", {10.0f, 0.0f, 0.0f}, {-1.0f, 0.0f}},
};

struct DiggingFromEverySide : test::GameScene, ::testing::WithParamInterface<Approach> {};

}  // namespace

// Whatever way the stick points, running into a block stands the digger on the dirt and plays
// the whole mining swing; only a climb up the ladder past the dirt is not standing on it.
TEST_P(DiggingFromEverySide, StandsOnTheDirtAndSwingsAtTheFirstBlock) {
    game::DirtArea* pit = game::LevelManager::instance()->GetCurrentDirtArea();
    ASSERT_EQ(pit->upperCurrentLevel, 0);
    MoveTo(GetParam().from);
    world.Run(0.3f, DT);
    ASSERT_FALSE(pc->onDirt);
    game::DirtLevel* grass = pit->currentActiveDirtLevel;
    ASSERT_TRUE(Steer(
        GetParam().stick, [&] { return grass->dirtBroken > 0; }, 3))
        << GetParam().what;
    EXPECT_TRUE(pc->onDirt) << GetParam().what;
    // A few frames on, the swing is still under way while the stick is held.
    world.Run(0.1f, DT);
    EXPECT_EQ(pc->playerAnimator->currentState(), game::Const::ANIMATE_MINING) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Sides, DiggingFromEverySide, ::testing::ValuesIn(APPROACHES),
                         bf::test::NameFromWhat{});
