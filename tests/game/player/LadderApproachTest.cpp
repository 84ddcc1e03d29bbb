#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/services/FakeHaptics.h"
#include "game/core/SaveManager.h"
#include "game/dig/DirtArea.h"
#include "game/dig/LevelManager.h"
#include "game/player/PlayerController.h"
#include "support/CaseNames.h"
#include "support/GameScene.h"
#include "support/TestDataDir.h"

using namespace bf;

namespace {

constexpr float DT = 1.0f / 60;

// How a walk at the ladder on the pit's back wall (x = -5, rungs at z = 7.45, top rung 0.6 up)
// must end: out on the surface behind the pit, holding on to the rungs where the stick was let
// go, down on the pit floor (or the layer under it, once its blocks broke), or not on the ladder
// at all. Whatever the approach, the digger is never left above the top of the ladder.
enum class Ends { OUT_BEHIND_THE_PIT, ON_THE_RUNGS, ON_THE_PIT_FLOOR, NO_CLIMB };

struct Approach {
    const char* what;
    int depth;
    Vec3 from;
    Vec2 stick;
    float holdSeconds;  // then the stick goes to `after`
    Ends ends;
    Vec2 after{0.0f, 0.0f};
};

const Approach APPROACHES[] = {
    // Along the back wall with the stick partly up: a walk past the rungs, no climb.
    {"depth 0 from the left, stick partly up", 0, {-8.0f, 0.0f, 6.9f}, {1.0f, 0.3f}, 2.0f, Ends::NO_CLIMB},
    {"depth 0 from the left, stick a little more up",
     0,
     {-8.0f, 0.0f, 6.9f},
     {1.0f, 0.6f},
     2.0f,
     Ends::NO_CLIMB},
    {"depth 0 from the right, stick partly up", 0, {-2.0f, 0.0f, 6.9f}, {-1.0f, 0.4f}, 2.0f, Ends::NO_CLIMB},
    {"depth 0 from the left, then up", 0, {-8.0f, 0.0f, 6.9f}, {1.0f, 0.3f}, 0.5f, Ends::NO_CLIMB},
    // Towards the rungs, full or partly up: out over the top.
    {"depth 0 from the front, stick up",
     0,
     {-5.0f, 0.0f, 4.0f},
     {0.0f, 1.0f},
     2.0f,
     Ends::OUT_BEHIND_THE_PIT},
    {"depth 0 from the front, stick partly up",
     0,
     {-5.0f, 0.0f, 4.0f},
     {0.2f, 0.5f},
     2.0f,
     Ends::OUT_BEHIND_THE_PIT},
    {"depth 0 from the front left, slanting",
     0,
     {-7.0f, 0.0f, 5.0f},
     {0.5f, 0.8f},
     2.0f,
     Ends::OUT_BEHIND_THE_PIT},
    {"depth 0 from the front, stick let go on the rungs",
     0,
     {-5.0f, 0.0f, 5.5f},
     {0.0f, 0.4f},
     0.6f,
     Ends::ON_THE_RUNGS},
    {"depth 1 from the front, stick up",
     1,
     {-5.0f, -2.0f, 4.0f},
     {0.0f, 1.0f},
     2.0f,
     Ends::OUT_BEHIND_THE_PIT},
    {"depth 1 from the front, stick partly up",
     1,
     {-5.0f, -2.0f, 4.0f},
     {-0.2f, 0.4f},
     3.0f,
     Ends::OUT_BEHIND_THE_PIT},
    {"depth 1 from the left, stick partly up", 1, {-8.0f, -2.0f, 6.9f}, {1.0f, 0.3f}, 2.0f, Ends::NO_CLIMB},
    {"depth 3 from the front, stick up",
     3,
     {-5.0f, -6.0f, 4.0f},
     {0.0f, 1.0f},
     3.0f,
     Ends::OUT_BEHIND_THE_PIT},
    // On the rungs just above the floor, pushed sideways: off the ladder, not frozen on it.
    {"depth 1 onto the rungs, then sideways",
     1,
     {-5.0f, -2.0f, 5.5f},
     {0.0f, 0.3f},
     1.2f,
     Ends::ON_THE_PIT_FLOOR,
     {1.0f, 0.0f}},
    // Half way up or down a deep pit's ladder, pushed sideways: on the way it was going, not
    // frozen on the rungs.
    {"depth 6 up from the floor, then sideways half way",
     6,
     {-5.0f, -12.0f, 4.0f},
     {0.0f, 1.0f},
     2.0f,
     Ends::OUT_BEHIND_THE_PIT,
     {-1.0f, 0.0f}},
    {"depth 6 down from behind the pit, then sideways half way",
     6,
     {-5.0f, 0.0f, 11.0f},
     {0.0f, -1.0f},
     2.0f,
     Ends::ON_THE_PIT_FLOOR,
     {1.0f, 0.0f}},
    // From the surface behind the pit towards it: down the rungs onto the floor.
    {"depth 1 from behind the pit, stick down",
     1,
     {-5.0f, 0.0f, 11.0f},
     {0.0f, -1.0f},
     2.0f,
     Ends::ON_THE_PIT_FLOOR},
    {"depth 3 from behind the pit, slanting down",
     3,
     {-5.5f, 0.0f, 11.0f},
     {0.3f, -1.0f},
     3.0f,
     Ends::ON_THE_PIT_FLOOR},
};

struct LadderApproach : test::GameScene, ::testing::WithParamInterface<Approach> {
    void SetUp() override {
        GameScene::SetUp();
        if (GetParam().depth > 0)
            game::LevelManager::instance()->GetCurrentDirtArea()->SetDirtLevel(GetParam().depth);
        world.Run(0.25f, DT);
    }
};

}  // namespace

TEST_P(LadderApproach, NeverEndsAboveTheTopOfTheLadder) {
    const Approach& a = GetParam();
    pc->myRB->SetPosition(a.from);
    pc->transform()->SetPosition(a.from);
    world.Run(0.3f, DT);
    Input::Of(world).SetStick(a.stick);
    float highest = -1e9f;
    bool climbed = false;
    for (float t = 0; t < 6.0f; t += DT) {
        if (t >= a.holdSeconds) Input::Of(world).SetStick(a.after);
        world.Step(DT);
        highest = std::max(highest, At().y);
        climbed = climbed || pc->onLadder;
    }
    const float floor = -2.0f * static_cast<float>(a.depth);
    // A step up over the top rung is the highest the digger goes: well under two units.
    EXPECT_LT(highest, 2.0f);
    const float top = 0.6f;
    EXPECT_EQ(pc->onLadder, a.ends == Ends::ON_THE_RUNGS)
        << "at " << At().x << ", " << At().y << ", " << At().z;
    switch (a.ends) {
        case Ends::OUT_BEHIND_THE_PIT:
            EXPECT_TRUE(log.Contains("climbed out of the pit onto"));
            EXPECT_NEAR(At().y, 0.0f, 0.1f);
            EXPECT_GT(At().z, 8.0f);
            break;
        case Ends::ON_THE_RUNGS:
            EXPECT_LT(At().y, top);
            EXPECT_NEAR(At().z, 7.45f, 0.05f);
            break;
        case Ends::ON_THE_PIT_FLOOR:
            EXPECT_TRUE(climbed);
            EXPECT_LE(At().y, floor + 0.1f);
            EXPECT_GE(At().y, floor - 2.1f);
            EXPECT_LT(At().z, 8.0f);
            break;
        case Ends::NO_CLIMB:
            EXPECT_FALSE(climbed);
            break;
    }
    EXPECT_NEAR(pc->myRB->velocity().y, 0.0f, 0.5f) << "standing, not hanging";
}

INSTANTIATE_TEST_SUITE_P(Approaches, LadderApproach, ::testing::ValuesIn(APPROACHES), test::NameFromWhat());

namespace {

// The game scene with its first site dug down to depth 3: the rim is fenced all round but for
// the gap over the ladder, which an arrow on the ground points into. The stick is steered by
// where the digger is, the way a person steers it.
struct RimWayIn : test::GameScene {
    void SetUp() override {
        GameScene::SetUp();
        game::LevelManager::instance()->GetCurrentDirtArea()->SetDirtLevel(3);
        world.Run(0.25f, DT);
    }
    // Whether the game camera sees `p`: inside the frame and nothing drawn in front of it.
    bool Seen(const Vec3& p) {
        Camera* cam = Camera::main();
        const Vec3 s = cam->WorldToScreenPoint(p);
        const bool inFrame = s.z > 0 && s.x >= 0 && s.y >= 0 &&
                             s.x <= static_cast<float>(cam->pixelWidth()) &&
                             s.y <= static_cast<float>(cam->pixelHeight());
        const Transform* digger = pc->transform();
        return inFrame && !world.Get<Renderer>().FindOccluder(
                              cam->transform()->position(), p,
                              [digger](const MeshRenderer& r) { return r.transform()->IsChildOf(digger); });
    }
};

}  // namespace

TEST_F(RimWayIn, TheFenceStopsTheDiggerAndTheArrowedGapTakesItDownTheLadder) {
    // From the start in front of the pit, straight at it: the fence holds it on the rim.
    Steer(
        {0, 1}, [&] { return false; }, 2.0f);
    EXPECT_LT(At().z, -8.0f) << "held by the front fence";
    EXPECT_NEAR(At().y, 0.0f, 0.1f);
    GameObject* fence = world.Find("RailFront");
    ASSERT_NE(fence, nullptr);
    EXPECT_TRUE(fence->activeInHierarchy());
    EXPECT_FALSE(fence->GetComponentsInChildren<MeshRenderer>().empty()) << "the fence is drawn";

    // Round the pit's left side to the surface behind it, where the arrow shows the gap.
    ASSERT_TRUE(Steer(
        {-1, 0}, [&] { return At().x <= -11.0f; }, 4));
    ASSERT_TRUE(Steer(
        {0, 1}, [&] { return At().z >= 10.5f; }, 6));
    ASSERT_TRUE(Steer(
        {1, 0}, [&] { return At().x >= -5.0f; }, 3));
    Input::Of(world).ClearStick();
    world.Run(0.5f, DT);
    GameObject* arrow = world.Find("LadderWayIn");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->activeInHierarchy());
    EXPECT_TRUE(Seen(arrow->transform()->position() + Vec3(0, 0.2f, 0)))
        << "the player sees the way in, just over the arrow";

    // Towards the pit through the gap: down the ladder onto the floor three layers down.
    ASSERT_TRUE(Steer(
        {0, -1}, [&] { return pc->onDirt && !pc->onLadder; }, 6))
        << At().x << ", " << At().z;
    EXPECT_TRUE(log.Contains("climbing the ladder down"));
    EXPECT_LT(At().y, -5.5f);
    EXPECT_TRUE(Seen(At() + Vec3(0, 1.0f, 0))) << "and the camera follows it down";
}
