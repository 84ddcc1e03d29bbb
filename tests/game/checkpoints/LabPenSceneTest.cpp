#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Rigidbody.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/player/PlayerController.h"
#include "support/CaseNames.h"
#include "support/GameScene.h"

using namespace bf;

namespace {

constexpr float DT = 1.0f / 60;

// The first site's science lab stands at (-15, 13) with its dinosaur pen beside the hall: the
// pen's fence runs from x = -8.5 to 4 and from z = 12 to 19.5, behind the pit (whose back rail
// is at z = 8.2, its ladder at x = -5).
constexpr float PEN_X0 = -8.5f, PEN_X1 = 4.0f, PEN_Z0 = 12.0f, PEN_Z1 = 19.5f;

bool InThePen(const Vec3& p) {
    return p.x > PEN_X0 && p.x < PEN_X1 && p.z > PEN_Z0 && p.z < PEN_Z1;
}

// A walk at the pen's fence from outside: the stick held at `stick` for `holdSeconds`, then at
// `after` for the rest of five seconds.
struct FenceWalk {
    const char* what;
    Vec3 from;
    Vec2 stick;
    float holdSeconds;
    Vec2 after{0.0f, 0.0f};
};

const FenceWalk FENCE_WALKS[] = {
    // Up the ladder from the pit floor and straight on: the way the pen was walked into.
    {"up the ladder and straight on", {-5.0f, 0.0f, 4.0f}, {0.0f, 1.0f}, 5.0f},
    {"up the ladder, then slanting left", {-5.0f, 0.0f, 4.0f}, {0.0f, 1.0f}, 1.8f, {-0.4f, 1.0f}},
    {"up the ladder, then slanting right", {-5.0f, 0.0f, 4.0f}, {0.0f, 1.0f}, 1.8f, {0.6f, 1.0f}},
    {"from the lane behind the pit at the front", {0.0f, 0.0f, 10.0f}, {0.0f, 1.0f}, 5.0f},
    {"at the front left corner", {-10.5f, 0.0f, 10.0f}, {1.0f, 1.0f}, 5.0f},
    {"from beside the donation pad at the left side", {-10.5f, 0.0f, 15.0f}, {1.0f, 0.0f}, 5.0f},
    {"from beyond the lift at the right side", {7.0f, 0.0f, 15.0f}, {-1.0f, 0.0f}, 5.0f},
    {"along the right side, then in", {7.0f, 0.0f, 10.0f}, {-1.0f, 0.3f}, 1.0f, {-1.0f, 0.2f}},
};

struct LabPenFence : test::GameScene, ::testing::WithParamInterface<FenceWalk> {};

}  // namespace

TEST_P(LabPenFence, StopsTheDiggerOutside) {
    const FenceWalk& walk = GetParam();
    MoveTo(walk.from);
    world.Run(0.3f, DT);
    Input::Of(world).SetStick(walk.stick);
    float closest = 1e9f;
    for (float t = 0; t < 5.0f; t += DT) {
        if (t >= walk.holdSeconds) Input::Of(world).SetStick(walk.after);
        world.Step(DT);
        ASSERT_FALSE(InThePen(At())) << "in the pen at " << At().x << ", " << At().z << " after " << t << " s";
        const float dx = std::max({PEN_X0 - At().x, At().x - PEN_X1, 0.0f});
        const float dz = std::max({PEN_Z0 - At().z, At().z - PEN_Z1, 0.0f});
        closest = std::min(closest, std::max(dx, dz));
    }
    EXPECT_LT(closest, 1.0f) << "the walk reached the fence";
    EXPECT_NEAR(At().y, 0.0f, 0.1f) << "on the ground, not up on the fence";
}

INSTANTIATE_TEST_SUITE_P(Walks, LabPenFence, ::testing::ValuesIn(FENCE_WALKS), test::NameFromWhat());

namespace {

// From the ladder's top the digger walks on round the pen: each leg holds the stick until the
// digger is past the mark along the leg's direction.
struct Leg {
    Vec2 stick;
    float mark;  // x for a sideways leg, z for one up or down
};
struct WalkOn {
    const char* what;
    std::vector<Leg> legs;
};

const WalkOn WALKS_ON[] = {
    {"to the lab's donation pad", {{{-1, 0}, -10.7f}, {{0, 1}, 13.8f}}},
    {"down the pit's left side to the station", {{{-1, 0}, -10.5f}, {{0, -1}, -11.0f}}},
    {"along the lane to the lift's top", {{{1, 0}, 5.0f}}},
};

struct FromTheLadderTop : test::GameScene, ::testing::WithParamInterface<WalkOn> {};

}  // namespace

TEST_P(FromTheLadderTop, TheWalkOnPastThePenIsOpen) {
    // Out of the pit by the ladder first.
    MoveTo({-5.0f, 0.0f, 4.0f});
    world.Run(0.3f, DT);
    ASSERT_TRUE(Steer(
        {0, 1}, [&] { return At().z > 8.6f && !pc->onLadder; }, 4))
        << At().x << ", " << At().y << ", " << At().z;
    for (const Leg& leg : GetParam().legs) {
        const bool sideways = leg.stick.x != 0;
        const float dir = sideways ? leg.stick.x : leg.stick.y;
        ASSERT_TRUE(Steer(
            leg.stick,
            [&] {
                const float at = sideways ? At().x : At().z;
                return dir > 0 ? at >= leg.mark : at <= leg.mark;
            },
            6))
            << "stopped at " << At().x << ", " << At().z;
    }
    EXPECT_FALSE(InThePen(At()));
}

INSTANTIATE_TEST_SUITE_P(Walks, FromTheLadderTop, ::testing::ValuesIn(WALKS_ON), test::NameFromWhat());

namespace {
using LabPenNavigation = test::GameScene;
}

TEST_F(LabPenNavigation, HelpersWalkRoundThePenToTheDonationPadAndNeverIntoIt) {
    game::Level* level = game::LevelManager::instance()->GetCurrentLevel();
    ASSERT_NE(level, nullptr);
    const Navigation& nav = world.Get<Navigation>();
    std::vector<Vec3> corners;
    // From the ladder's and the lift's tops to the donation pad, round the pen.
    for (const Vec3 from : {Vec3(-5.0f, 0.0f, 9.2f), Vec3(5.0f, 0.0f, 9.2f)}) {
        const Vec3 to = level->aiMonumentPos->position();
        ASSERT_TRUE(nav.CalculatePath(from, to, corners)) << from.x;
        EXPECT_LT(glm::length(Vec2(corners.back().x - to.x, corners.back().z - to.z)), 0.2f)
            << "the whole way to the pad from x " << from.x;
        for (size_t i = 1; i < corners.size(); ++i)
            for (float u = 0; u <= 1.0f; u += 0.05f) {
                const Vec3 p = corners[i - 1] + (corners[i] - corners[i - 1]) * u;
                EXPECT_FALSE(InThePen(p)) << "the route crosses the pen at " << p.x << ", " << p.z;
            }
    }
    // The pen's middle is not reached from outside: a route there ends at the fence.
    const Vec3 middle((PEN_X0 + PEN_X1) * 0.5f, 0.0f, (PEN_Z0 + PEN_Z1) * 0.5f);
    ASSERT_TRUE(nav.CalculatePath(Vec3(-5.0f, 0.0f, 9.2f), middle, corners));
    EXPECT_FALSE(InThePen(corners.back())) << corners.back().x << ", " << corners.back().z;
}
