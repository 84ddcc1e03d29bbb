#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/CameraZone.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace bf {
namespace {

// A camera at (0, 0, -10) looking forward (+z) at the origin; the renderer without a GL context.
class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* go = world.CreateObject("Camera");
        go->tag = Camera::MAIN_TAG;
        go->transform()->SetPosition(Vec3(0, 0, -10));
        camera = go->AddComponent<Camera>();
        opaque = std::make_shared<Material>("opaque", ShaderKind::Lit);
        glass = std::make_shared<Material>("glass", ShaderKind::Transparent);
    }

    MeshRenderer* AddBox(const Vec3& at, MaterialRef mat,
                         MeshRef mesh = Mesh::Primitive(PrimitiveType::Box)) {
        auto* go = world.CreateObject("Box");
        go->transform()->SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->material = std::move(mat);
        return r;
    }

    const FramePlan& Plan() { return world.Get<Renderer>().BuildFrame(Screen::width, Screen::height); }

    World world;
    Camera* camera = nullptr;
    MaterialRef opaque, glass;
};

TEST_F(RendererTest, EqualMeshesWithOneMaterialAreOneInstancedBatchAndColourOverridesStayInIt) {
    for (int i = 0; i < 300; ++i)
        AddBox(Vec3(static_cast<float>(i % 10) * 0.5f - 2.5f, static_cast<float>(i / 10) * 0.1f, 5), opaque);
    MeshRenderer* tinted = AddBox(Vec3(0, 0, 0), opaque);
    tinted->SetColor("_Color", Colors::GREEN);
    tinted->SetTextureOffset("_MainTex", Vec2(0.25f, 0.5f));
    const FramePlan& plan = Plan();
    ASSERT_EQ(plan.batches.size(), 1u);
    EXPECT_EQ(plan.batches[0].instanceCount, 301u);
    // The nearest box is drawn first, with its own colour and offset.
    EXPECT_EQ(plan.instances[0].color, Colors::GREEN);
    EXPECT_EQ(plan.instances[0].uvTransform, Vec4(0.25f, 0.5f, 1, 1));
    EXPECT_EQ(plan.instances[1].color, Colors::WHITE);
}

TEST_F(RendererTest, BatchesSplitOnMeshTextureAndShader) {
    auto tex = std::make_shared<Texture>("dirt", 2, 2);
    auto unlit = std::make_shared<Material>("flat", ShaderKind::Unlit);
    AddBox(Vec3(0, 0, 0), opaque);
    AddBox(Vec3(1, 0, 0), opaque);
    AddBox(Vec3(2, 0, 0), opaque, Mesh::Primitive(PrimitiveType::Sphere));
    AddBox(Vec3(-1, 0, 0), opaque)->SetTexture("_MainTex", tex);
    AddBox(Vec3(-2, 0, 0), unlit);
    const FramePlan& plan = Plan();
    ASSERT_EQ(plan.batches.size(), 4u);
    uint32_t total = 0;
    for (auto& b : plan.batches) total += b.instanceCount;
    EXPECT_EQ(total, 5u);
    EXPECT_EQ(plan.firstTransparentBatch, 4u);
}

TEST_F(RendererTest, TransparentObjectsComeAfterOpaqueOnesInQueueOrderThenFarToNear) {
    auto late = std::make_shared<Material>("late glass", ShaderKind::Transparent);
    late->renderQueue = 3100;
    MeshRenderer* lateNear = AddBox(Vec3(0, 0, -5), late);
    MeshRenderer* near = AddBox(Vec3(0, 0, 0), glass);
    MeshRenderer* far = AddBox(Vec3(0, 0, 20), glass);
    near->SetColor("_Color", Color(1, 0, 0, 0.5f));
    far->SetColor("_Color", Color(0, 0, 1, 0.5f));
    lateNear->SetColor("_Color", Color(0, 1, 0, 0.5f));
    auto early = std::make_shared<Material>("early", ShaderKind::Lit);
    early->renderQueue = 1000;
    AddBox(Vec3(0, 0, 30), opaque);
    AddBox(Vec3(0, 0, 31), early);
    const FramePlan& plan = Plan();
    ASSERT_EQ(plan.batches.size(), 4u);
    ASSERT_EQ(plan.firstTransparentBatch, 2u);
    EXPECT_EQ(plan.batches[0].queue, 1000);
    EXPECT_EQ(plan.batches[1].queue, Material::QUEUE_OPAQUE);
    // The two panes of one glass share a call, the far one first.
    ASSERT_EQ(plan.batches[2].instanceCount, 2u);
    const uint32_t first = plan.batches[2].firstInstance;
    EXPECT_EQ(plan.instances[first].color, far->color());
    EXPECT_EQ(plan.instances[first + 1].color, near->color());
    EXPECT_EQ(plan.instances[plan.batches[3].firstInstance].color, lateNear->color())
        << "a later queue draws last even when it is nearest";
}

TEST_F(RendererTest, OpaqueCallsOfAQueueGoNearestFirstSoWhatStandsOnTheGroundHidesItCheaply) {
    auto ground = std::make_shared<Material>("ground", ShaderKind::Lit);
    auto digger = std::make_shared<Material>("digger", ShaderKind::Lit);
    AddBox(Vec3(0, 0, 40), ground, Mesh::Primitive(PrimitiveType::Plane));
    AddBox(Vec3(0, 0, 30), ground, Mesh::Primitive(PrimitiveType::Plane));
    AddBox(Vec3(1, 0, 8), digger, Mesh::Primitive(PrimitiveType::Sphere));
    AddBox(Vec3(-1, 0, 3), digger, Mesh::Primitive(PrimitiveType::Sphere));
    AddBox(Vec3(0, 0, 5), opaque);
    const FramePlan& plan = Plan();
    ASSERT_EQ(plan.batches.size(), 3u);
    EXPECT_EQ(plan.batches[0].mesh, Mesh::Primitive(PrimitiveType::Sphere).get()) << "nearest member at 3";
    EXPECT_EQ(plan.batches[0].instanceCount, 2u);
    EXPECT_EQ(plan.batches[1].mesh, Mesh::Primitive(PrimitiveType::Box).get());
    EXPECT_EQ(plan.batches[2].mesh, Mesh::Primitive(PrimitiveType::Plane).get());
    EXPECT_EQ(Vec3(plan.instances[0].model[3]), Vec3(-1, 0, 3)) << "near to far inside a call";
}

TEST_F(RendererTest, ShadowsOutOfViewAreLeftOutButACasterOutOfViewStillShadesWhatIsInView) {
    Renderer& r = world.Get<Renderer>();
    r.shadowGround = [](const Vec3&, float& y) {
        y = 0;
        return true;
    };
    camera->transform()->SetPosition(Vec3(0, 10, 0));
    camera->transform()->SetEulerAngles(Vec3(90, 0, 0));  // straight down at the origin
    AddBox(Vec3(0, 1, 0), opaque)->castShadows = true;
    AddBox(Vec3(500, 1, 0), opaque)->castShadows = true;  // far out of view, and its shadow too
    // Above the top of the view, its shadow on the ground below inside it.
    MeshRenderer* overhead = AddBox(Vec3(2, 9.9f, 0), opaque);
    overhead->castShadows = true;
    r.shadowFadeHeight = 20;
    const FramePlan& plan = Plan();
    EXPECT_EQ(plan.culled, 2);
    ASSERT_EQ(plan.shadows.size(), 2u);
    EXPECT_FLOAT_EQ(plan.shadows[1].center.x, 2.0f);
}

TEST_F(RendererTest, OnlyEnabledRenderersOnActiveObjectsInViewAreDrawn) {
    MeshRenderer* shown = AddBox(Vec3(0, 0, 0), opaque);
    AddBox(Vec3(0, 0, -20), opaque);                   // behind the camera
    AddBox(Vec3(0, 0, 2000), opaque);                  // past the far plane
    AddBox(Vec3(0, 0, 1), opaque)->SetEnabled(false);  // disabled
    AddBox(Vec3(0, 0, 2), opaque)->gameObject()->SetActive(false);
    AddBox(Vec3(0, 0, 3), nullptr);  // nothing to draw with
    MeshRenderer* doomed = AddBox(Vec3(0, 0, 4), opaque);
    world.Destroy(doomed->gameObject());
    world.Step(1.0f / 60);
    const FramePlan& plan = Plan();
    ASSERT_EQ(plan.instances.size(), 1u);
    EXPECT_EQ(plan.culled, 2);
    EXPECT_EQ(Vec3(plan.instances[0].model[3]), shown->transform()->position());
}

TEST_F(RendererTest, WithoutACameraNothingIsPlannedButTheUiListStillClearsEachFrame) {
    camera->SetEnabled(false);
    AddBox(Vec3(0, 0, 0), opaque);
    EXPECT_FALSE(Plan().hasCamera);
    EXPECT_TRUE(Plan().batches.empty());
    Renderer& r = world.Get<Renderer>();
    r.uiDrawList().AddQuad(UiRect{0, 0, 1, 1}, Colors::WHITE);
    world.Step(1.0f / 60);
    EXPECT_TRUE(r.uiDrawList().empty());
}

TEST_F(RendererTest, ShadowsLieUnderTheirCastersAndFadeWithHeightOverTheGround) {
    MeshRenderer* caster = AddBox(Vec3(2, 1, 0), opaque);
    caster->castShadows = true;
    caster->transform()->SetLocalScale(Vec3(2, 1, 1));
    AddBox(Vec3(0, 0, 0), opaque);  // casts none
    Renderer& r = world.Get<Renderer>();
    {
        const FramePlan& plan = Plan();
        ASSERT_EQ(plan.shadows.size(), 1u);
        EXPECT_FLOAT_EQ(plan.shadows[0].center.y, 0.5f) << "at the caster's feet without a ground probe";
        EXPECT_FLOAT_EQ(plan.shadows[0].center.x, 2.0f);
        EXPECT_FLOAT_EQ(plan.shadows[0].radius, 1.0f * r.shadowScale);
        EXPECT_FLOAT_EQ(plan.shadows[0].strength, r.shadowStrength);
    }
    r.shadowGround = [](const Vec3&, float& y) {
        y = -1.5f;
        return true;
    };
    {
        const FramePlan& plan = Plan();
        ASSERT_EQ(plan.shadows.size(), 1u);
        EXPECT_FLOAT_EQ(plan.shadows[0].center.y, -1.5f);
        EXPECT_NEAR(plan.shadows[0].strength, r.shadowStrength * (1 - 2.0f / r.shadowFadeHeight), 1e-5f);
    }
    caster->transform()->SetPosition(Vec3(2, 10, 0));
    EXPECT_TRUE(Plan().shadows.empty()) << "too high above the ground to cast";
}

TEST_F(RendererTest, LinesBecomeCameraFacingQuadsAndBadPointsAreRefused) {
    auto* go = world.CreateObject("Line");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, Vec3(-1, 0, 0));
    line->SetPosition(1, Vec3(0, 0, 0));
    line->SetPosition(2, Vec3(0, 0, 0));  // a zero-length segment draws nothing
    line->SetWidth(0.5f);
    line->startColor = Colors::RED;
    line->endColor = Colors::BLUE;
    {
        LogCapture log;
        line->SetPosition(3, Vec3(5));
        EXPECT_TRUE(log.Contains("outside its 3 points"));
    }
    const FramePlan& plan = Plan();
    ASSERT_EQ(plan.lines.worldVertices().size(), 4u);
    const auto& v = plan.lines.worldVertices();
    // Facing a camera on the z axis, a line along x spreads in y by half its width.
    EXPECT_NEAR(std::abs(v[0].position.y), 0.25f, 1e-5f);
    EXPECT_NEAR(v[0].position.z, 0.0f, 1e-5f);
    EXPECT_EQ(v[0].color, Colors::RED);
    EXPECT_EQ(v[1].color, (Colors::RED + Colors::BLUE) * 0.5f);
}

TEST_F(RendererTest, UnknownPropertyNamesAreRefusedWithALogLine) {
    MeshRenderer* r = AddBox(Vec3(0), opaque);
    LogCapture log;
    EXPECT_FALSE(r->SetColor("_Tint", Colors::RED));
    EXPECT_FALSE(opaque->SetTexture("_BumpMap", nullptr));
    EXPECT_EQ(r->color(), Colors::WHITE);
    EXPECT_TRUE(log.Contains("_Tint"));
    EXPECT_TRUE(log.Contains("_BumpMap"));
    EXPECT_TRUE(r->SetColor("_Color", Colors::RED));
    r->ClearPropertyOverrides();
    EXPECT_EQ(r->color(), Colors::WHITE);
}

TEST_F(RendererTest, TheMainCameraIsTheTaggedOne) {
    auto* other = world.CreateObject("Other camera");
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->gameObject()->tag = "Untagged";
    EXPECT_EQ(Camera::main(), camera) << "without a tag the first enabled camera leads";
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
}

// ---- world to screen

TEST_F(RendererTest, WorldToScreenPointPutsTheGameFrameOnScreenTheRightWayUp) {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    struct Case {
        Vec3 world;
        float x, y;  // expected side of the centre: -1, 0, 1 (screen y grows downwards)
    } cases[] = {
        {{0, 0, 0}, 0, 0}, {{1, 0, 0}, 1, 0}, {{-1, 0, 0}, -1, 0}, {{0, 1, 0}, 0, -1}, {{0, -1, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        Vec3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.z, 10.0f, 1e-4f);
        auto side = [](float d) { return std::abs(d) < 1e-3f ? 0.0f : (d > 0 ? 1.0f : -1.0f); };
        EXPECT_EQ(side(s.x - w / 2), c.x) << c.world.x << "," << c.world.y;
        EXPECT_EQ(side(s.y - h / 2), c.y) << c.world.x << "," << c.world.y;
    }
    // The top edge of the view at distance 10 sits at tan(30 degrees) * 10.
    Vec3 top = camera->WorldToScreenPoint(Vec3(0, std::tan(30.0f * Math::DEG2RAD) * 10, 0));
    EXPECT_NEAR(top.y, 0.0f, 1e-2f);
    EXPECT_LT(camera->WorldToScreenPoint(Vec3(0, 0, -20)).z, 0.0f) << "behind the camera";
}

TEST_F(RendererTest, ScreenPointsRoundTripThroughTheWorldAndRaysPassThroughThem) {
    camera->transform()->SetPosition(Vec3(3, 8, -6));
    camera->transform()->LookAt(Vec3(0, 0, 2));
    camera->fieldOfView = 45;
    const Vec3 points[] = {{0, 0, 2}, {1.5f, -0.5f, 3}, {-4, 2, 10}, {0.2f, 0.1f, -1}};
    for (const Vec3& p : points) {
        Vec3 s = camera->WorldToScreenPoint(p);
        Vec3 back = camera->ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f);
        Ray ray = camera->ScreenPointToRay(Vec2(s));
        Vec3 toP = p - ray.origin;
        EXPECT_NEAR(glm::length(glm::cross(ray.direction, glm::normalize(toP))), 0.0f, 1e-4f);
        EXPECT_GT(glm::dot(ray.direction, toP), 0.0f);
    }
}

// ---- following the player

TEST_F(RendererTest, AFollowingCameraStartsOnItsTargetThenEasesAfterItAtAnyFrameRate) {
    auto* player = world.CreateObject("Player");
    player->transform()->SetPosition(Vec3(2, 0, 3));
    auto* follow = camera->gameObject()->AddComponent<CameraFollow>();
    follow->target = player->transform();
    follow->offset = Vec3(0, 14, -10);
    follow->viewAngles = Vec3(52, 0, 0);
    follow->followSharpness = 4;
    world.Step(1.0f / 60);
    EXPECT_NEAR(glm::length(camera->transform()->position() - Vec3(2, 14, -7)), 0.0f, 1e-4f)
        << "snaps at start";
    EXPECT_NEAR(camera->transform()->eulerAngles().x, 52.0f, 1e-3f);

    // Half a second of frames at 30 and at 120 frames a second closes the same share of a jump.
    auto gapAfterHalfASecond = [&](int fps) {
        player->transform()->SetPosition(Vec3(2, 0, 3));
        follow->Snap();
        player->transform()->SetPosition(Vec3(12, 0, 3));
        for (int i = 0; i < fps / 2; ++i) world.Step(1.0f / static_cast<float>(fps));
        return glm::length(follow->WantedPosition() - camera->transform()->position());
    };
    const float slow = gapAfterHalfASecond(30), fast = gapAfterHalfASecond(120);
    EXPECT_NEAR(slow, 10.0f * std::exp(-2.0f), 1e-3f);
    EXPECT_NEAR(fast, slow, 1e-3f);

    follow->lookAtTarget = true;
    follow->followSharpness = 0;
    world.Step(1.0f / 60);
    EXPECT_NEAR(glm::length(camera->transform()->position() - Vec3(12, 14, -7)), 0.0f, 1e-4f) << "0 snaps";
    Vec3 toPlayer = glm::normalize(player->transform()->position() - camera->transform()->position());
    EXPECT_NEAR(glm::dot(camera->transform()->forward(), toPlayer), 1.0f, 1e-5f);

    // A destroyed target is let go, and the camera stays where it was.
    world.Destroy(player);
    world.Step(1.0f / 60);
    EXPECT_EQ(follow->target, nullptr);
    world.Step(1.0f / 60);
    EXPECT_NEAR(glm::length(camera->transform()->position() - Vec3(12, 14, -7)), 0.0f, 1e-4f);
}

// A shaft 16 across and 40 deep with a camera zone over all of it, holding the camera 1.5 inside
// its walls: a camera following a digger down it stays over the shaft, and looks at the point its
// fixed angles aim at
// (5.36 ahead of the digger at the digger's height, from 24 up and 8.5 behind at 60 degrees) only
// as far as the zone reaches, so a digger by the far wall is looked down at rather than the wall
// beyond it.
TEST_F(RendererTest, OverACameraZoneTheCameraStaysInsideAndAimsNoFurtherThanItsFarSide) {
    auto* zoneGo = world.CreateObject("Zone");
    auto* zone = zoneGo->AddComponent<CameraZone>();
    zone->center = Vec3(0, -20, 0);
    zone->size = Vec3(16, 40, 16);
    zone->inset = 1.5f;
    auto* digger = world.CreateObject("Digger");
    auto* follow = camera->gameObject()->AddComponent<CameraFollow>();
    follow->target = digger->transform();
    follow->offset = Vec3(0, 24, -8.5f);
    follow->viewAngles = Vec3(60, 0, 0);
    follow->followSharpness = 0;
    struct Case {
        Vec3 digger;
        Vec3 camera;  // where the camera stands
        Vec3 aim;     // a point on its line of sight
    };
    const Case cases[] = {
        // Outside the zone (in front of the shaft, and over it at the surface): the plain offset
        // and angles.
        {{0, -20, -10}, {0, 4, -18.5f}, {0, -20, -4.64f}},
        {{0, 1, 7.5f}, {0, 25, -1.0f}, {0, 1, 12.86f}},
        // Down the shaft near its front: the camera held at the zone's near side, aiming where
        // its angles would, still inside the zone.
        {{0, -20, -6}, {0, 4, -6.5f}, {0, -20, -0.64f}},
        // By the far wall: the aim kept on the zone's far side.
        {{0, -20, 5}, {0, 4, -3.5f}, {0, -20, 6.5f}},
        {{6.0f, -20, 6}, {6.0f, 4, -2.5f}, {6.0f, -20, 6.5f}},
        // In the back row, by the far wall, and in the corner: held all the same.
        {{0, -20, 7.5f}, {0, 4, -1.0f}, {0, -20, 6.5f}},
        {{-7.5f, -20, 7.5f}, {-6.5f, 4, -1.0f}, {-6.5f, -20, 6.5f}},
    };
    for (const Case& c : cases) {
        digger->transform()->SetPosition(c.digger);
        world.Step(1.0f / 60);
        const Vec3 at = camera->transform()->position();
        EXPECT_NEAR(glm::distance(at, c.camera), 0.0f, 1e-3f) << c.digger.z;
        EXPECT_NEAR(glm::dot(camera->transform()->forward(), glm::normalize(c.aim - at)), 1.0f, 1e-5f)
            << "looking at (" << c.aim.x << ", " << c.aim.y << ", " << c.aim.z << ") with the digger at z "
            << c.digger.z;
    }
}

}  // namespace
}  // namespace bf
