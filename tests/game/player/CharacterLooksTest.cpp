/*
 * Draws the digger into an offscreen window and checks that its parts show where the model puts
 * them and that each animation clip poses the arm differently. The fixture builds a lit floor, the
 * digger and a following camera, then attaches the renderer. One test draws a frame and compares
 * the colours at points projected from the model. The other plays four clips and measures the
 * hand's height in the scene itself, so its pictures are only for looking at.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/Character.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/core/Const.h"
#include "game/player/PlayerController.h"
#include "support/OffscreenWindow.h"

using namespace bf;

namespace {

// The digger on a grey floor, seen the way the game camera sees it (high behind, looking down),
// drawn offscreen. BF_CHARACTER_SHOTS=folder keeps each picture as a PNG for a person to look at.
struct CharacterLooks : ::testing::Test {
    World world;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    GameObject* digger = nullptr;
    // Draw fills these three together, four bytes a pixel, and PixelAt reads them, so a Draw has
    // to come first.
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;

    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so nothing below needs a window
        // check.
        if (!test::OffscreenWindow()) GTEST_SKIP() << "no GL context on this machine";
        GameObject* floor = world.CreateObject("Floor");
        floor->transform()->SetPosition(Vec3(0, -0.5f, 0));
        floor->transform()->SetLocalScale(Vec3(40, 1, 40));
        floor->AddComponent<BoxCollider>();
        auto* floorLook = floor->AddComponent<MeshRenderer>();
        floorLook->mesh = Mesh::Primitive(PrimitiveType::Box);
        floorLook->material = std::make_shared<Material>("floor", ShaderKind::Lit);
        floorLook->material->color = Color(0.45f, 0.45f, 0.45f, 1);
        digger = content::BuildCharacter(world, Vec3(0.0f));

        GameObject* cam = world.CreateObject("Camera");
        cam->tag = Camera::MAIN_TAG;
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 50;
        auto* follow = cam->AddComponent<CameraFollow>();
        follow->target = digger->transform();
        // Pitched 35 degrees down from 4.5 behind, the view's centre line drops about 3.15 by the
        // time it reaches the digger, passing 1.35 above its feet, which keeps the body
        // mid-picture.
        follow->offset = Vec3(0, 4.5f, -4.5f);
        follow->viewAngles = Vec3(35, 0, 0);
        follow->followSharpness = 0;
        world.CreateObject("Sun")->AddComponent<Light>()->transform()->SetEulerAngles(Vec3(50, 30, 0));
        renderer = &world.Get<Renderer>();
        ASSERT_TRUE(renderer->AttachContext());
    }

    void Draw(const std::string& name) {
        // The step comes before the read so that the picture shows the pose and camera of this
        // frame.
        world.Step(1.0f / 60);
        ASSERT_TRUE(renderer->ReadPixels(pixels, width, height));
        if (const char* dir = std::getenv("BF_CHARACTER_SHOTS"))
            Renderer::WritePng(std::string(dir) + "/" + name + ".png", width, height, pixels);
    }
    Color PixelAt(const Vec3& world) const {
        Vec3 s = camera->WorldToScreenPoint(world);
        int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
        // Rows lie one after another: in a picture 100 wide, pixel (3, 2) starts at byte (2 * 100
        // + 3) * 4 = 812. The point must fall inside the picture.
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return Color(pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, 1);
    }
    Vec3 PartPosition(const char* path) const {
        Transform* t = digger->transform()->Find(path);
        // A wrong path fails the test by name, and the origin stands in so that the caller can
        // carry on.
        EXPECT_NE(t, nullptr) << path;
        return t ? t->position() : Vec3(0.0f);
    }
};

}  // namespace

TEST_F(CharacterLooks, TheHelmetShirtAndBagShowWhereTheModelPutsThem) {
    Draw("idle");
    Color helmet = PixelAt(PartPosition("DiggerModel/Hips/Head/Helmet") + Vec3(0, 0.1f, 0));
    EXPECT_GT(helmet.r, 0.6f);
    EXPECT_GT(helmet.g, 0.45f);
    EXPECT_LT(helmet.b, 0.35f) << "a yellow helmet";
    // The camera is on the negative z side, so the offset moves the point towards it, onto the
    // bag's near face.
    Color bag = PixelAt(PartPosition("DiggerModel/Hips/Bag") + Vec3(0, 0, -0.12f));
    EXPECT_GT(bag.r, bag.b + 0.1f) << "a brown bag on the back, facing the camera";
    // Comparing red with blue tests for grey at whatever brightness the light gives.
    Color beside = PixelAt(Vec3(1.5f, 0, 0));
    EXPECT_NEAR(beside.r, beside.b, 0.05f) << "grey floor beside the digger";
}

TEST_F(CharacterLooks, EachClipMovesTheArmsItsOwnWay) {
    auto* pc = digger->GetComponent<game::PlayerController>();
    pc->liftControl = false;  // the stick would set its own clip every frame
    Transform* arm = digger->transform()->Find("DiggerModel/Hips/ArmR");
    Transform* hand = digger->transform()->Find("DiggerModel/Hips/ArmR/Hand");
    // The hand's path runs through ArmR, so finding the hand proves the arm is there too.
    ASSERT_NE(hand, nullptr);
    std::vector<float> handAboveShoulder;
    // The order here fixes the indices checked at the end: 0 idle, 1 run, 2 climb, 3 mining.
    for (const std::string* clip : {&game::Const::ANIMATE_IDLE, &game::Const::ANIMATE_RUN,
                                    &game::Const::ANIMATE_CLIMB, &game::Const::ANIMATE_MINING}) {
        pc->SetAnimation(*clip);
        world.Run(0.15f, 1.0f / 60);
        Draw(*clip);
        EXPECT_EQ(pc->playerAnimator->currentState(), *clip);
        // Measured from the arm's own position, so the body's rise and fall drops out; below zero
        // the hand hangs under the shoulder.
        handAboveShoulder.push_back(hand->position().y - arm->position().y);
    }
    EXPECT_LT(handAboveShoulder[0], -0.5f) << "standing, the arms hang";
    EXPECT_LT(handAboveShoulder[1], -0.3f) << "running, the arms swing low";
    EXPECT_GT(handAboveShoulder[2], 0.3f) << "climbing reaches up";
    EXPECT_GT(handAboveShoulder[3], 0.3f) << "the pickaxe goes up over the head";
}
