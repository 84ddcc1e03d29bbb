#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Rigidbody.h"
#include "support/NavScene.h"

using namespace bf;
using namespace bf::test;

namespace {

// A 20 x 20 floor with a wall across the middle, open at both ends beyond |x| = 6.
struct WallScene {
    NavMeshSurface* surface;
    WallScene(World& w) {
        surface = AddSurface(w, "ground");
        AddBlock(w, surface->transform(), "floor", Vec3(0, 0, 0), Vec3(20, 1, 20));
        AddBlock(w, surface->transform(), "wall", Vec3(0, 2, 0), Vec3(12, 2, 1));
        surface->BuildNavMesh();
    }
};

}  // namespace

TEST(Navigation, AgentGoesRoundAnObstacleAndRemainingDistanceFallsToZero) {
    World w;
    WallScene scene(w);
    ASSERT_TRUE(scene.surface->hasData());
    NavMeshAgent* agent = AddAgent(w, Vec3(0, 0, -5));
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(Vec3(0, 0, 5)));
    // Planned at once: the way round the wall is much longer than the straight 10.
    float start = agent->remainingDistance();
    EXPECT_GT(start, 14.0f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());

    float previous = start;
    bool rose = false;
    bool crossedWall = false;
    bool arrived = RunUntil(w, 20.0f, [&] {
        Vec3 p = agent->transform()->position();
        if (std::fabs(p.z) < 0.5f && std::fabs(p.x) < 6.0f) crossedWall = true;
        float r = agent->remainingDistance();
        if (r > previous + 0.05f) rose = true;
        previous = r;
        return r == 0.0f;
    });
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(crossedWall);
    EXPECT_FALSE(rose);
    Vec3 p = agent->transform()->position();
    EXPECT_NEAR(p.x, 0.0f, 0.06f);
    EXPECT_NEAR(p.z, 5.0f, 0.06f);
    EXPECT_NEAR(p.y, 0.0f, 0.1f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LT(glm::length(agent->velocity()), 0.01f);
}

TEST(Navigation, StoppingDistanceStopsShortAndBaseOffsetLiftsTheTransform) {
    World w;
    WallScene scene(w);
    NavMeshAgent* agent = AddAgent(w, Vec3(-8, 1, -5));
    agent->baseOffset = 1.0f;
    agent->stoppingDistance = 1.5f;
    agent->SetEnabled(false);
    agent->SetEnabled(true);
    ASSERT_TRUE(agent->SetDestination(Vec3(-8, 0, -9)));
    w.Run(5.0f);
    Vec3 p = agent->transform()->position();
    EXPECT_NEAR(p.y, 1.0f, 0.1f);
    EXPECT_NEAR(agent->remainingDistance(), 1.5f, 0.2f);
    EXPECT_NEAR(p.z, -7.5f, 0.2f);
}

TEST(Navigation, AgentKeepsGoingWhenTheGroundMovesAndIsRebuilt) {
    World w;
    NavMeshSurface* surface = AddSurface(w, "pit");
    GameObject* floor = AddBlock(w, surface->transform(), "layer", Vec3(0, 0, 0), Vec3(10, 1, 30));
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = AddAgent(w, Vec3(0, 0, -12));
    ASSERT_TRUE(agent->SetDestination(Vec3(0, 0, 12)));
    w.Run(2.0f);
    float before = agent->remainingDistance();
    ASSERT_GT(before, 5.0f);

    // The layer drops by one block and the surface is baked again.
    floor->transform()->Translate(Vec3(0, -1, 0));
    ASSERT_TRUE(surface->BuildNavMesh());
    w.Step(DT);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->transform()->position().y, -1.0f, 0.1f);
    EXPECT_LT(agent->remainingDistance(), before);
    EXPECT_NEAR(agent->destination().y, -1.0f, 0.1f);

    EXPECT_TRUE(RunUntil(w, 10.0f, [&] { return agent->remainingDistance() == 0.0f; }));
    EXPECT_NEAR(agent->transform()->position().z, 12.0f, 0.06f);
}

TEST(Navigation, AgentStandingShortOfItsDestinationSeesTheWayGrowWhenAWallRises) {
    World w;
    NavMeshSurface* surface = AddSurface(w, "ground");
    AddBlock(w, surface->transform(), "floor", Vec3(0, 0, 0), Vec3(20, 1, 20));
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = AddAgent(w, Vec3(0, 0, -9));
    agent->stoppingDistance = 12.0f;
    ASSERT_TRUE(agent->SetDestination(Vec3(0, 0, 9)));
    w.Run(3.0f);
    // It stands 12 short, straight before the destination.
    EXPECT_NEAR(agent->transform()->position().z, -3.0f, 0.2f);
    EXPECT_NEAR(agent->remainingDistance(), 12.0f, 0.2f);
    w.Run(0.5f);
    EXPECT_NEAR(agent->remainingDistance(), 12.0f, 0.2f);

    // A wall rises across the way: the way left goes round its end, beyond |x| = 6.
    AddBlock(w, surface->transform(), "wall", Vec3(0, 2, 0), Vec3(12, 2, 1));
    ASSERT_TRUE(surface->BuildNavMesh());
    w.Step(DT);
    EXPECT_GT(agent->remainingDistance(), 16.0f);
}

TEST(Navigation, ReEnabledAgentStartsWhereItsTransformStands) {
    World w;
    WallScene scene(w);
    NavMeshAgent* agent = AddAgent(w, Vec3(-8, 0, -8));
    ASSERT_TRUE(agent->SetDestination(Vec3(8, 0, -8)));
    w.Run(1.0f);
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    // Carried elsewhere while disabled (a lift ride, a climb).
    agent->transform()->SetPosition(Vec3(5, 0.3f, 7));
    w.Run(0.5f);
    EXPECT_EQ(agent->transform()->position(), Vec3(5, 0.3f, 7));

    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    Vec3 p = agent->transform()->position();
    EXPECT_NEAR(p.x, 5.0f, 1e-3f);
    EXPECT_NEAR(p.z, 7.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 0.1f);
    w.Run(0.5f);
    EXPECT_NEAR(agent->transform()->position().x, 5.0f, 1e-3f);

    ASSERT_TRUE(agent->SetDestination(Vec3(5, 0, 3)));
    EXPECT_NEAR(agent->remainingDistance(), 4.0f, 0.1f);
    EXPECT_TRUE(RunUntil(w, 5.0f, [&] { return agent->remainingDistance() == 0.0f; }));
}

TEST(Navigation, DestinationRequestsOffTheMeshFailAndKeepThePath) {
    World w;
    WallScene scene(w);
    NavMeshAgent* agent = AddAgent(w, Vec3(-8, 0, -8));
    ASSERT_TRUE(agent->SetDestination(Vec3(8, 0, -8)));
    float r = agent->remainingDistance();
    EXPECT_FALSE(agent->SetDestination(Vec3(100, 0, 100)));
    EXPECT_EQ(agent->remainingDistance(), r);
    EXPECT_TRUE(agent->hasPath());

    LogCapture log;
    NavMeshAgent* lost = AddAgent(w, Vec3(100, 0, 100));
    EXPECT_FALSE(lost->isOnNavMesh());
    EXPECT_FALSE(lost->SetDestination(Vec3(0, 0, -8)));
    EXPECT_FALSE(lost->SetDestination(Vec3(0, 0, -8)));
    EXPECT_EQ(log.Count("is not on a navigation mesh"), 1);
}

TEST(Navigation, AgentSpawnedBeforeTheBakeIsPlacedByIt) {
    World w;
    NavMeshSurface* surface = AddSurface(w, "late");
    AddBlock(w, surface->transform(), "floor", Vec3(0, 0, 0), Vec3(10, 1, 10));
    NavMeshAgent* agent = AddAgent(w, Vec3(2, 0, 2));
    EXPECT_FALSE(agent->isOnNavMesh());
    surface->BuildNavMesh();
    w.Step(DT);
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST(Navigation, DisabledSurfaceLeavesTheMeshAndComesBack) {
    World w;
    WallScene scene(w);
    Navigation& nav = w.Get<Navigation>();
    NavMeshHit hit;
    EXPECT_TRUE(nav.SamplePosition(Vec3(5, 0.5f, 5), 1.0f, hit));
    scene.surface->SetEnabled(false);
    EXPECT_FALSE(nav.SamplePosition(Vec3(5, 0.5f, 5), 1.0f, hit));
    EXPECT_EQ(nav.tileCount(), 0);
    scene.surface->SetEnabled(true);
    EXPECT_TRUE(nav.SamplePosition(Vec3(5, 0.5f, 5), 1.0f, hit));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.1f);
}

TEST(Navigation, VolumeBakesOnlyWhatItHolds) {
    World w;
    GameObject* ground = w.CreateObject("ground");
    AddBlock(w, ground->transform(), "floor", Vec3(0, 0, 0), Vec3(40, 1, 40));
    NavMeshSurface* surface = AddSurface(w, "thin");
    surface->collectObjects = NavCollectObjects::Volume;
    surface->center = Vec3(0.0f);
    surface->size = Vec3(10, 0.1f, 10);
    ASSERT_TRUE(surface->BuildNavMesh());
    Vec3 bmin, bmax;
    ASSERT_TRUE(surface->bakedBounds(bmin, bmax));
    EXPECT_NEAR(bmin.x, -5.0f, 0.2f);
    EXPECT_NEAR(bmax.z, 5.0f, 0.2f);
    NavMeshHit hit;
    Navigation& nav = w.Get<Navigation>();
    EXPECT_TRUE(nav.SamplePosition(Vec3(4.8f, 0, 0), 0.05f, hit));
    EXPECT_FALSE(nav.SamplePosition(Vec3(8, 0, 0), 1.0f, hit));
}

TEST(Navigation, SurfaceAcrossTileSeamsIsOneWalkableMesh) {
    World w;
    NavMeshSurface* surface = AddSurface(w, "wide");
    // 80 units long: three tile cells, with seams at x = 32 and x = 64.
    AddBlock(w, surface->transform(), "floor", Vec3(40, 0, 5), Vec3(80, 1, 6));
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(w.Get<Navigation>().tileCount(), 3);
    std::vector<Vec3> corners;
    ASSERT_TRUE(w.Get<Navigation>().CalculatePath(Vec3(2, 0, 5), Vec3(78, 0, 5), corners));
    EXPECT_NEAR(corners.back().x, 78.0f, 0.1f);
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    EXPECT_NEAR(length, 76.0f, 0.2f);
}

TEST(Navigation, AgentCrossesALinkOnItsOwnBetweenTwoSurfaces) {
    World w;
    GapScene scene(w, NavArea::JUMP);
    NavMeshAgent* agent = AddAgent(w, Vec3(0, 0, -3));
    ASSERT_TRUE(agent->SetDestination(Vec3(0, -3, 16)));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
    bool sawLink = false;
    bool arrived = RunUntil(w, 15.0f, [&] {
        if (agent->isOnOffMeshLink()) {
            sawLink = true;
            OffMeshLinkData d = agent->currentOffMeshLinkData();
            EXPECT_TRUE(d.valid);
            EXPECT_EQ(d.area, NavArea::JUMP);
            EXPECT_EQ(d.owner, scene.link);
        }
        return agent->remainingDistance() == 0.0f;
    });
    EXPECT_TRUE(sawLink);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(agent->transform()->position().y, -3.0f, 0.1f);
    EXPECT_NEAR(agent->transform()->position().z, 16.0f, 0.06f);
}

TEST(Navigation, AgentWithoutAutoTraversalWaitsOnTheLinkUntilCompleted) {
    World w;
    GapScene scene(w, 5);
    NavMeshAgent* agent = AddAgent(w, Vec3(0, 0, -3));
    agent->autoTraverseOffMeshLink = false;
    ASSERT_TRUE(agent->SetDestination(Vec3(2, -3, 16)));
    ASSERT_TRUE(RunUntil(w, 10.0f, [&] { return agent->isOnOffMeshLink(); }));
    OffMeshLinkData d = agent->currentOffMeshLinkData();
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.area, 5);
    EXPECT_EQ(d.owner, scene.link);
    EXPECT_NEAR(d.startPos.z, 4.8f, 0.6f);
    EXPECT_NEAR(d.endPos.y, -3.0f, 0.1f);
    EXPECT_NEAR(d.endPos.z, 9.2f, 0.6f);
    Vec3 waitingAt = agent->transform()->position();
    EXPECT_NEAR(glm::distance(Vec2(waitingAt.x, waitingAt.z), Vec2(d.startPos.x, d.startPos.z)), 0.0f, 1e-3f);

    // It waits, and the transform is the game's to move meanwhile.
    w.Run(1.0f);
    EXPECT_TRUE(agent->isOnOffMeshLink());
    agent->transform()->SetPosition(Vec3(0, 1, 7));
    w.Run(0.5f);
    EXPECT_EQ(agent->transform()->position(), Vec3(0, 1, 7));

    agent->CompleteOffMeshLink();
    EXPECT_FALSE(agent->isOnOffMeshLink());
    Vec3 landed = agent->transform()->position();
    EXPECT_NEAR(landed.y, -3.0f, 0.1f);
    EXPECT_NEAR(landed.z, d.endPos.z, 0.1f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_TRUE(RunUntil(w, 10.0f, [&] { return agent->remainingDistance() == 0.0f; }));
    EXPECT_NEAR(agent->transform()->position().x, 2.0f, 0.06f);
}

TEST(Navigation, WithoutTheLinkTheOtherSurfaceIsOutOfReach) {
    World w;
    GapScene scene(w, 0, false);
    NavMeshAgent* agent = AddAgent(w, Vec3(0, 0, -3));
    ASSERT_TRUE(agent->SetDestination(Vec3(0, -3, 16)));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Partial);
    EXPECT_TRUE(RunUntil(w, 10.0f, [&] { return agent->remainingDistance() == 0.0f; }));
    EXPECT_NEAR(agent->transform()->position().y, 0.0f, 0.1f);
    EXPECT_GT(agent->transform()->position().z, 4.0f);
}

TEST(Navigation, DisablingALinkTakesItOutOfPaths) {
    World w;
    GapScene scene(w, 0);
    Navigation& nav = w.Get<Navigation>();
    std::vector<Vec3> corners;
    ASSERT_TRUE(nav.CalculatePath(Vec3(0, 0, -3), Vec3(0, -3, 16), corners));
    EXPECT_NEAR(corners.back().y, -3.0f, 0.1f);
    scene.link->SetEnabled(false);
    ASSERT_TRUE(nav.CalculatePath(Vec3(0, 0, -3), Vec3(0, -3, 16), corners));
    EXPECT_NEAR(corners.back().y, 0.0f, 0.1f);
    scene.link->SetEnabled(true);
    ASSERT_TRUE(nav.CalculatePath(Vec3(0, 0, -3), Vec3(0, -3, 16), corners));
    EXPECT_NEAR(corners.back().y, -3.0f, 0.1f);
}

// Four rows of ten (more than the crowd first makes room for) cross to the far side, the front row
// going furthest and the rows wide apart, so that nobody has to squeeze through those already
// standing at their goals.
TEST(Navigation, ManyAgentsAllArrive) {
    World w;
    WallScene scene(w);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 40; ++i) {
        NavMeshAgent* a = AddAgent(
            w, Vec3(-9.0f + static_cast<float>(i % 10) * 2.0f, 0, -9.0f + static_cast<float>(i / 10)));
        a->stoppingDistance = 0.5f;
        a->radius = 0.4f;
        ASSERT_TRUE(a->SetDestination(
            Vec3(-9.0f + static_cast<float>(i % 10) * 2.0f, 0, 3.0f + 2.0f * static_cast<float>(i / 10))));
        agents.push_back(a);
    }
    EXPECT_TRUE(RunUntil(w, 40.0f, [&] {
        for (auto* a : agents)
            if (a->remainingDistance() > 0.75f) return false;
        return true;
    }));
}

namespace {

// A 4 x 4 pillar standing on a floor, its top 1 above the floor; whether its top gets baked.
struct PillarCase {
    const char* name;
    std::function<void(GameObject* pillar)> setUp;
    bool baked;
};
void PrintTo(const PillarCase& c, std::ostream* os) {
    *os << c.name;
}

class NavigationPillar : public ::testing::TestWithParam<PillarCase> {};

}  // namespace

TEST_P(NavigationPillar, OnlyStaticSolidCollidersAreBaked) {
    World w;
    NavMeshSurface* surface = AddSurface(w, "ground");
    AddBlock(w, surface->transform(), "floor", Vec3(0, 0, 0), Vec3(20, 1, 20));
    GameObject* pillar = AddBlock(w, surface->transform(), "pillar", Vec3(0, 1, 0), Vec3(4, 1, 4));
    GetParam().setUp(pillar);
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshHit hit;
    EXPECT_EQ(w.Get<Navigation>().SamplePosition(Vec3(0, 1, 0), 0.3f, hit), GetParam().baked);
}

INSTANTIATE_TEST_SUITE_P(
    Colliders, NavigationPillar,
    ::testing::Values(
        PillarCase{"Static", [](GameObject*) {}, true},
        PillarCase{"Trigger", [](GameObject* p) { p->GetComponent<BoxCollider>()->SetIsTrigger(true); },
                   false},
        PillarCase{"DynamicBody", [](GameObject* p) { p->AddComponent<Rigidbody>()->SetUseGravity(false); },
                   false},
        PillarCase{"KinematicBody", [](GameObject* p) { p->AddComponent<Rigidbody>()->SetKinematic(true); },
                   false},
        PillarCase{"DisabledCollider",
                   [](GameObject* p) { p->GetComponent<BoxCollider>()->SetEnabled(false); }, false},
        PillarCase{"InactiveObject", [](GameObject* p) { p->SetActive(false); }, false},
        PillarCase{"AgentObject", [](GameObject* p) { p->AddComponent<NavMeshAgent>(); }, false},
        PillarCase{"MaskedLayer",
                   [](GameObject* p) {
                       p->SetLayer(5);
                       p->transform()->parent()->gameObject()->GetComponent<NavMeshSurface>()->layerMask &=
                           ~(1u << 5);
                   },
                   false}),
    [](const ::testing::TestParamInfo<PillarCase>& info) { return std::string(info.param.name); });

// The dig pit's way of baking: a thin volume at the top of the layer below the active one, so
// the floor under every block of the active layer is walkable and a helper can walk onto any
// block's place.
TEST(Navigation, ThinVolumeUnderALayerOfBlocksIsWalkableUnderEveryBlock) {
    World w;
    GameObject* pit = w.CreateObject("pit");
    AddBlock(w, pit->transform(), "layerBelow", Vec3(0, 0, 0), Vec3(6, 1, 6));
    for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 3; ++z)
            AddBlock(w, pit->transform(), "block", Vec3(-2.0f + 2.0f * x, 1, -2.0f + 2.0f * z),
                     Vec3(2, 1, 2));
    NavMeshSurface* surface = AddSurface(w, "pitSurface");
    surface->collectObjects = NavCollectObjects::Volume;
    surface->center = Vec3(0.0f);
    surface->size = Vec3(6, 0.1f, 6);
    ASSERT_TRUE(surface->BuildNavMesh());
    Navigation& nav = w.Get<Navigation>();
    NavMeshHit hit;
    for (float x : {-2.0f, 0.0f, 2.0f}) {
        ASSERT_TRUE(nav.SamplePosition(Vec3(x, 0, x), 0.2f, hit)) << x;
        EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    }
    NavMeshAgent* agent = AddAgent(w, Vec3(-2, 0, -2));
    ASSERT_TRUE(agent->SetDestination(Vec3(2, 1, 2)));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
    EXPECT_TRUE(RunUntil(w, 5.0f, [&] { return agent->remainingDistance() == 0.0f; }));
}
