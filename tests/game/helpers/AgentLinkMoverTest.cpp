/*
 * Runs agents over an off-mesh link between two platforms and checks how the link mover carries
 * them across. A shared scene builds the gap, puts an agent with a mover on the upper platform and
 * records the start and end events together with their frames. Each test configures the mover,
 * steps the world once so it takes over link crossings, then sets a destination and steps until a
 * condition holds. The recorded events and the transform are then compared with the expected
 * method, path shape, timing or interruption.
 */
#include "game/helpers/AgentLinkMover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/NavScene.h"

using namespace bf;
using namespace bf::game;
using namespace bf::test;

namespace {

// Methods are kept as lists so that a repeated event shows up as an extra element; the frame
// numbers hold only the latest event.
struct Crossing {
    std::vector<OffMeshLinkMoveMethod> starts;
    std::vector<OffMeshLinkMoveMethod> ends;
    uint64_t startFrame = 0;
    uint64_t endFrame = 0;
};

// An agent on the upper platform of the gap scene, carrying a link mover that records its events.
struct MoverScene {
    // Held by reference, so the world has to be declared before the scene and outlive it.
    World& w;
    GapScene gap;
    NavMeshAgent* agent;
    AgentLinkMover* mover;
    Crossing crossing;

    MoverScene(World& world, int linkArea) : w(world), gap(world, linkArea) {
        agent = AddAgent(w, Vec3(0, 0, -3));
        mover = agent->gameObject()->AddComponent<AgentLinkMover>();
        // Both listeners capture this, so the scene must stay where it was constructed while the
        // world is stepped; a copied or moved scene would leave them writing to the old object.
        mover->OnLinkStart.AddListener([this](OffMeshLinkMoveMethod m) {
            crossing.starts.push_back(m);
            crossing.startFrame = w.frameCount();
        });
        mover->OnLinkEnd.AddListener([this](OffMeshLinkMoveMethod m) {
            crossing.ends.push_back(m);
            crossing.endFrame = w.frameCount();
        });
    }

    // Walks to the lower platform; true once there.
    bool WalkDown(const Vec3& goal = Vec3(0, -3, 16)) {
        w.Step(DT);  // the mover takes over the link crossings on its first frame
        EXPECT_FALSE(agent->autoTraverseOffMeshLink);
        if (!agent->SetDestination(goal)) return false;
        return RunUntil(w, 20.0f, [&] { return agent->remainingDistance() == 0.0f; });
    }
};

// Each table entry pairs a method with a link area, and entry order matters. With area 3,
// {Teleport, 2} is passed over and {NormalSpeed, 3} is taken; with only {NormalSpeed, 4} the
// default method applies.
struct MethodCase {
    const char* name;
    std::vector<LinkTraversalConfiguration> table;
    OffMeshLinkMoveMethod defaultMethod;
    int linkArea;
    OffMeshLinkMoveMethod expected;
};
// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// failure messages instead of its raw bytes.
void PrintTo(const MethodCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkMoverMethod : public ::testing::TestWithParam<MethodCase> {};

using M = OffMeshLinkMoveMethod;

}  // namespace

TEST_P(LinkMoverMethod, TheLinksAreaPicksTheCrossing) {
    const MethodCase& c = GetParam();
    World w;
    MoverScene scene(w, c.linkArea);
    scene.mover->NavMeshLinkTraversalTypes = c.table;
    scene.mover->DefaultMoveMethod = c.defaultMethod;
    ASSERT_TRUE(scene.WalkDown());
    // Comparing with a one-element list checks the method and also that the event fired exactly
    // once.
    EXPECT_EQ(scene.crossing.starts, std::vector<M>{c.expected});
    EXPECT_EQ(scene.crossing.ends, std::vector<M>{c.expected});
    EXPECT_NEAR(scene.agent->transform()->position().y, -3.0f, 0.1f);
    EXPECT_NEAR(scene.agent->transform()->position().z, 16.0f, 0.06f);
}

INSTANTIATE_TEST_SUITE_P(
    AgentLinkMover, LinkMoverMethod,
    ::testing::Values(
        MethodCase{"NoEntryTakesTheParabolaDefault", {}, M::Parabola, 0, M::Parabola},
        MethodCase{"NoEntryTakesAChangedDefault", {{M::NormalSpeed, 4}}, M::Curve, 3, M::Curve},
        MethodCase{
            "EntryOfTheLinksArea", {{M::Teleport, 2}, {M::NormalSpeed, 3}}, M::Parabola, 3, M::NormalSpeed},
        MethodCase{"FirstEntryForTheAreaWins",
                   {{M::Teleport, 3}, {M::NormalSpeed, 3}},
                   M::Parabola,
                   3,
                   M::Teleport}),
    [](const ::testing::TestParamInfo<MethodCase>& info) { return std::string(info.param.name); });

namespace {

struct ShapeCase {
    const char* name;
    OffMeshLinkMoveMethod method;
    float parabolaHeight;
    AnimationCurve curve;
    float peak;  // highest rise over the straight line
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkMoverShape : public ::testing::TestWithParam<ShapeCase> {};

}  // namespace

// Every crossing takes the link's length over the agent's speed; it rises over the straight line
// from the start to the far end as its method says.
TEST_P(LinkMoverShape, CrossingLastsLengthOverSpeedAndRisesAsItsMethodSays) {
    const ShapeCase& c = GetParam();
    World w;
    MoverScene scene(w, 0);
    scene.mover->DefaultMoveMethod = c.method;
    scene.mover->ParabolaHeight = c.parabolaHeight;
    scene.mover->Curve = c.curve;
    // Lifts the pivot half a unit above the mesh, so the tests below must add 0.5 to link ends,
    // which lie on the mesh.
    scene.agent->baseOffset = 0.5f;
    w.Step(DT);
    ASSERT_TRUE(scene.agent->SetDestination(Vec3(0, -3, 16)));

    // Starts below every expected peak, so a run in which no crossing frame was sampled fails even
    // for the straight cases that expect 0.
    float peak = -1.0f;
    Vec3 from(0.0f), to(0.0f);
    bool crossing = false;
    ASSERT_TRUE(RunUntil(w, 20.0f, [&] {
        // The link's ends are read once, on the first check that finds the agent on the link after
        // the start event, because the link data belongs to the crossing in progress.
        if (!crossing && scene.agent->isOnOffMeshLink() && !scene.crossing.starts.empty()) {
            crossing = true;
            OffMeshLinkData d = scene.agent->currentOffMeshLinkData();
            from = d.startPos + Vec3(0, 0.5f, 0);
            to = d.endPos + Vec3(0, 0.5f, 0);
        }
        // Sampling stops at the end event; after that the agent walks on the mesh and the straight
        // line no longer describes its path.
        if (crossing && scene.crossing.ends.empty()) {
            Vec3 p = scene.agent->transform()->position();
            // Progress is measured horizontally so that the rise itself does not affect it. With
            // ends at heights 0.5 and -2.5, the line is at -1.0 halfway, so a pivot at 1.0 there
            // counts as a rise of 2.0.
            float along = glm::length(Vec2(p.x - from.x, p.z - from.z)) /
                          glm::length(Vec2(to.x - from.x, to.z - from.z));
            peak = std::max(peak, p.y - (from.y + (to.y - from.y) * along));
        }
        return scene.agent->remainingDistance() == 0.0f;
    }));
    ASSERT_EQ(scene.crossing.ends.size(), 1u);
    const float length = glm::distance(from, to);
    const float seconds = static_cast<float>(scene.crossing.endFrame - scene.crossing.startFrame) * DT;
    // Events fall on whole frames, so the measured time may differ from the exact quotient by a
    // frame or so.
    EXPECT_NEAR(seconds, length / scene.agent->speed, 1.5f * DT);
    EXPECT_NEAR(peak, c.peak, 0.02f);
    // The far end is reached at the pivot's height above the mesh.
    EXPECT_NEAR(scene.agent->transform()->position().y, -2.5f, 0.1f);
}

// Parabola heights 8 and 2 give peaks 2 and 0.5. The other methods keep height 8 to show that it
// does not affect them, and the curve's middle key of 1.5 is itself the peak.
INSTANTIATE_TEST_SUITE_P(
    AgentLinkMover, LinkMoverShape,
    ::testing::Values(ShapeCase{"ParabolaPeaksAtAQuarterOfItsHeight", M::Parabola, 8.0f, {}, 2.0f},
                      ShapeCase{"LowerParabola", M::Parabola, 2.0f, {}, 0.5f},
                      ShapeCase{"NormalSpeedIsStraight", M::NormalSpeed, 8.0f, {}, 0.0f},
                      ShapeCase{"EmptyCurveIsStraight", M::Curve, 8.0f, {}, 0.0f},
                      ShapeCase{"CurveHeightInWorldUnits", M::Curve, 8.0f,
                                AnimationCurve{{0.0f, 0.0f}, {0.5f, 1.5f}, {1.0f, 0.0f}}, 1.5f}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(AgentLinkMover, TeleportCrossesInOneFrameWithBothEvents) {
    World w;
    MoverScene scene(w, 0);
    scene.mover->DefaultMoveMethod = M::Teleport;
    w.Step(DT);
    ASSERT_TRUE(scene.agent->SetDestination(Vec3(0, -3, 16)));
    // Stops soon after the agent leaves the upper platform's height, so a gradual crossing would
    // still be well above -3 at the next check.
    ASSERT_TRUE(RunUntil(w, 10.0f, [&] { return scene.agent->transform()->position().y < -0.1f; }));
    EXPECT_NEAR(scene.agent->transform()->position().y, -3.0f, 0.1f);
    EXPECT_FALSE(scene.agent->isOnOffMeshLink());
    EXPECT_EQ(scene.crossing.starts, std::vector<M>{M::Teleport});
    EXPECT_EQ(scene.crossing.ends, std::vector<M>{M::Teleport});
    // Both frames start at 0, so this equality means something only because the two checks above
    // prove that the events fired.
    EXPECT_EQ(scene.crossing.startFrame, scene.crossing.endFrame);
}

// The lower platform turns back under the upper one's side, so the way to a goal there drops
// over the link and away from the goal first.
TEST(AgentLinkMover, LinkLeadingAwayFromTheDestinationIsCrossedAtOnceWithoutEvents) {
    World w;
    MoverScene scene(w, 0);
    AddBlock(w, scene.gap.lower->transform(), "lowerSide", Vec3(13, -3, 4.5f), Vec3(16, 1, 21));
    // The mesh is built again after the block is added, so that the path can use the new side; the
    // Complete status below confirms the goal is connected.
    ASSERT_TRUE(scene.gap.lower->BuildNavMesh());
    const Vec3 goal(15, -3, -2);
    w.Step(DT);
    ASSERT_TRUE(scene.agent->SetDestination(goal));
    ASSERT_EQ(scene.agent->pathStatus(), NavMeshPathStatus::Complete);
    ASSERT_TRUE(RunUntil(w, 10.0f, [&] { return scene.agent->transform()->position().y < -0.1f; }));
    EXPECT_NEAR(scene.agent->transform()->position().y, -3.0f, 0.1f);
    // The landing is near z 9.2 while the goal is at z -2, which makes this link lead away from
    // the goal.
    EXPECT_NEAR(scene.agent->transform()->position().z, 9.2f, 0.6f);
    EXPECT_TRUE(scene.crossing.starts.empty());
    EXPECT_TRUE(scene.crossing.ends.empty());
    EXPECT_TRUE(RunUntil(w, 20.0f, [&] { return scene.agent->remainingDistance() == 0.0f; }));
    EXPECT_NEAR(scene.agent->transform()->position().x, goal.x, 0.06f);
    EXPECT_NEAR(scene.agent->transform()->position().z, goal.z, 0.06f);
}

// The game may take an agent over in the middle of a hop (a ride, a climb): from then on the
// transform is the game's, whether the agent was switched off or removed.
TEST(AgentLinkMover, AgentTakenOffItsLinkMidCrossingIsLeftToTheGame) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "agent removed" : "agent disabled");
        World w;
        MoverScene scene(w, 0);
        w.Step(DT);
        ASSERT_TRUE(scene.agent->SetDestination(Vec3(0, -3, 16)));
        ASSERT_TRUE(RunUntil(w, 10.0f, [&] { return !scene.crossing.starts.empty(); }));
        w.Run(0.2f);
        // Fetched before the agent goes, since the component must not be used after removal, while
        // the transform stays with its object.
        Transform* t = scene.agent->transform();
        if (destroy)
            Destroy(scene.agent);
        else
            scene.agent->SetEnabled(false);
        t->SetPosition(Vec3(3, 1, 3));
        w.Run(2.0f);
        // Exact equality is intended: even one late write by the mover during the two seconds
        // would change the position.
        EXPECT_EQ(t->position(), Vec3(3, 1, 3));
        // An interrupted crossing still raises its end event, once, so listeners waiting for it
        // are released.
        EXPECT_EQ(scene.crossing.ends.size(), 1u);
    }
}
