/*
 * Draws small scenes through a real GL context, reads the finished frame back and compares single
 * pixels with colours worked out by hand. A test fills the world through the fixture's helpers,
 * calls Draw to step the world and copy the frame, then looks pixels up by screen position or by
 * projecting a world point through the camera. The copied frame is shared state: a change to the
 * scene shows in the checks after the next Draw, and the camera must not move between a Draw and
 * its lookups.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"
#include "engine/render/SeeThrough.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "support/OffscreenWindow.h"

namespace bf {
namespace {

// A test scene drawn offscreen at the phone's portrait size, looked at through the camera's own
// world-to-screen conversion: every check asks "what colour is the pixel where this thing is".
class ScreenshotTest : public ::testing::Test {
  protected:
    // The window comes first because AttachContext needs its GL context. A failed ASSERT here
    // makes the framework skip the test body, so tests can use the renderer without checking it
    // again.
    void SetUp() override {
        window = test::OffscreenWindow();
        ASSERT_NE(window, nullptr) << "no GL context: the offscreen video driver and Mesa are needed";
        auto* cam = world.CreateObject("Camera");
        cam->tag = Camera::MAIN_TAG;
        // Ten up and ten back gives a view 45 degrees downwards, so top faces and the faces
        // towards -z are both visible.
        cam->transform()->SetPosition(Vec3(0, 10, -10));
        cam->transform()->LookAt(Vec3(0, 0, 0));
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Color(0.2f, 0.3f, 0.4f, 1);
        renderer = &world.Get<Renderer>();
        ASSERT_TRUE(renderer->AttachContext());
    }

    // A new material is made on each call, so two things added this way share a draw call only
    // after a test gives them the same material.
    MeshRenderer* Add(PrimitiveType type, const Vec3& at, ShaderKind shader, const Color& color,
                      const Vec3& scale = Vec3(1)) {
        auto* go = world.CreateObject("Thing");
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Primitive(type);
        r->material = std::make_shared<Material>("m", shader);
        r->material->color = color;
        return r;
    }

    // A white ball floating over the ground at y = 0, casting its soft shadow there.
    MeshRenderer* AddShadowedBall(const Vec3& at) {
        // The callback is set on the renderer, not on the ball: it stays for later frames and
        // answers y = 0 for whatever position it is asked about.
        MeshRenderer* ball = Add(PrimitiveType::Sphere, at, ShaderKind::Lit, Colors::WHITE);
        ball->castShadows = true;
        renderer->shadowGround = [](const Vec3&, float& y) {
            y = 0;
            return true;
        };
        return ball;
    }

    // A magenta line 0.4 wide lying along x from -3 to 3 at z = 6.
    GameObject* AddLine() {
        GameObject* go = world.CreateObject("Line");
        auto* line = go->AddComponent<LineRenderer>();
        // The points sit 0.05 above the ground, because a line in the ground's own plane would tie
        // with it in the depth test.
        const Vec3 pts[2] = {{-3, 0.05f, 6}, {3, 0.05f, 6}};
        line->SetPositions(pts);
        line->SetWidth(0.4f);
        line->SetColor(Color(1, 0, 1, 1));
        return go;
    }

    // One step runs the phases of a frame, rendering included, and the readback must follow it. A
    // failed ASSERT here returns from Draw alone; the calling test goes on with whatever the
    // buffer holds.
    void Draw() {
        world.Step(1.0f / 60);
        ASSERT_TRUE(renderer->ReadPixels(pixels, width, height));
        ASSERT_EQ(width, Screen::width);
        ASSERT_EQ(height, Screen::height);
    }

    // Rows are stored top first, four bytes a pixel, so on a 540 wide frame (2, 2) starts at byte
    // (2 * 540 + 2) * 4 = 4328. The point must lie inside the frame and Draw must have filled the
    // buffer.
    Color At(int x, int y) const {
        const uint8_t* p =
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return Colors::FromBytes(p[0], p[1], p[2], p[3]);
    }
    // This reads whatever is frontmost at the projected point, not the object itself, so callers
    // pick points with a clear line of sight, or points they expect to be covered. The fractions
    // are cut off to give the pixel that contains the point.
    Color AtWorld(const Vec3& p) const {
        Vec3 s = camera->WorldToScreenPoint(p);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // The tolerance lets a channel be three byte steps off, which absorbs rounding in blending and
    // scaling. Alpha is compared too, so the frame has to come out opaque even where
    // half-transparent things were drawn.
    static void ExpectColor(const Color& got, const Color& want, const char* what) {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], want[i], 3.5f / 255.0f)
                << what << " channel " << i << ": got (" << got.r << ", " << got.g << ", " << got.b << ", "
                << got.a << ")";
    }

    Window* window = nullptr;
    World world;
    // The camera and the renderer belong to the world and are valid as long as it lives.
    Camera* camera = nullptr;
    Renderer* renderer = nullptr;
    // The last frame read by Draw, with its size below; At works out its offsets from that width.
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(ScreenshotTest, ColouredBoxesShadowsLinesAndUiLandWhereTheCameraSaysTheyAre) {
    const Color ground(0.9f, 0.85f, 0.7f, 1);
    // The ground reaches to z = 15, while the top edge of the view would meet y = 0 much further
    // away, so the upper corners show the background.
    Add(PrimitiveType::Plane, Vec3(0), ShaderKind::Unlit, ground, Vec3(30, 1, 30));
    Add(PrimitiveType::Box, Vec3(-2, 0.5f, 0), ShaderKind::Unlit, Colors::RED);
    Add(PrimitiveType::Box, Vec3(2, 0.5f, 0), ShaderKind::Unlit, Colors::GREEN);
    Add(PrimitiveType::Box, Vec3(0, 0.5f, 4), ShaderKind::Unlit, Colors::BLUE);
    // Half-transparent white in front of the blue box.
    Add(PrimitiveType::Box, Vec3(0, 0.5f, 2.5f), ShaderKind::Transparent, Color(1, 1, 1, 0.5f),
        Vec3(1.5f, 3, 0.2f));
    // A floating ball casts a soft shadow on the ground below it.
    AddShadowedBall(Vec3(0, 1.6f, -3));
    AddLine();

    Draw();
    ExpectColor(At(2, 2), Color(0.2f, 0.3f, 0.4f, 1), "background above the horizon");
    ExpectColor(AtWorld(Vec3(-2, 1.0f, 0)), Colors::RED, "red box, top face");
    ExpectColor(AtWorld(Vec3(2, 1.0f, 0)), Colors::GREEN, "green box, top face");
    // Half white over blue: 0.5 * (1, 1, 1) + 0.5 * (0, 0, 1) = (0.5, 0.5, 1). The pane must be
    // drawn after the box for this to come out.
    ExpectColor(AtWorld(Vec3(0, 1.0f, 4)), Color(0.5f, 0.5f, 1, 1), "blue box seen through white glass");
    ExpectColor(AtWorld(Vec3(5, 0, -5)), ground, "bare ground");
    // The spot right under the ball is visible because the view is slanted: where the line of
    // sight to it passes the ball's height of 1.6 it is at z = -4.12, well in front of the ball's
    // centre at z = -3.
    Color shade = AtWorld(Vec3(0, 0, -3));
    EXPECT_LT(shade.r, ground.r - 0.2f) << "the ball's shadow darkens the ground under it";
    // A second sample 0.55 to the side has to fall between the two: lighter than the middle, yet
    // still darker than bare ground. A hard-edged or missing shadow fails one of the two checks.
    Color rim = AtWorld(Vec3(0.55f, 0, -3));
    EXPECT_GT(rim.r, shade.r) << "the shadow is soft: lighter towards its edge";
    EXPECT_LT(rim.r, ground.r);
    ExpectColor(AtWorld(Vec3(-2.5f, 0.05f, 6)), Color(1, 0, 1, 1), "the line");
    // The scene holds seven things and one shadow, so this is a loose ceiling that catches a
    // runaway count rather than an exact number.
    EXPECT_LT(renderer->stats().drawCalls, 12);
    // Kept for a person to look at.
    const std::string dir = ::testing::TempDir() + "bf_screenshot";
    // An existing folder is no error here, so repeated runs and the other tests can use the same
    // one.
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(Renderer::WritePng(dir + "/scene.png", width, height, pixels));
}

// A splash draws frames without a scene first; the scene that follows draws whole, whatever
// frame it comes in.
TEST_F(ScreenshotTest, ASceneAfterFramesWithoutOneDrawsWhole) {
    // The number of empty frames varies so that a fault tied to one particular frame after
    // attaching shows up as well.
    for (int frames : {1, 2, 3, 8}) {
        // A renderer of its own each time, as a game's start makes one.
        renderer->DetachContext();
        ASSERT_TRUE(renderer->AttachContext());
        // With its object inactive the camera is not picked as the main one, so these frames plan
        // no scene. It has to be active again before the Draw that is checked.
        camera->gameObject()->SetActive(false);
        for (int i = 0; i < frames; ++i) Draw();
        camera->gameObject()->SetActive(true);
        const Color ground(0.9f, 0.85f, 0.7f, 1);
        MeshRenderer* plane = Add(PrimitiveType::Plane, Vec3(0), ShaderKind::Unlit, ground, Vec3(30, 1, 30));
        MeshRenderer* box = Add(PrimitiveType::Box, Vec3(-2, 0.5f, 0), ShaderKind::Unlit, Colors::RED);
        MeshRenderer* ball = AddShadowedBall(Vec3(0, 1.6f, -3));
        GameObject* lineGo = AddLine();
        // A single Draw comes before the checks, so anything that turns up one frame late fails.
        Draw();
        ExpectColor(At(2, 2), Color(0.2f, 0.3f, 0.4f, 1), "background");
        ExpectColor(AtWorld(Vec3(-2, 1.0f, 0)), Colors::RED, "red box");
        ExpectColor(AtWorld(Vec3(5, 0, -5)), ground, "bare ground");
        EXPECT_LT(AtWorld(Vec3(0, 0, -3)).r, ground.r - 0.2f) << "the ball's shadow, after " << frames;
        ExpectColor(AtWorld(Vec3(-2.5f, 0.05f, 6)), Color(1, 0, 1, 1), "the line");
        // The things are destroyed and the world stepped once more, so the next round starts
        // empty. Leftovers would stand in the same places and could pass the checks in place of
        // the new ones.
        for (GameObject* go : {plane->gameObject(), box->gameObject(), ball->gameObject(), lineGo})
            world.Destroy(go);
        Draw();
    }
}

TEST_F(ScreenshotTest, TheSeeThroughWindowCutsTheSlabOverTheTargetAndOnlyThere) {
    // A red box under a blue slab that hides it from the camera, and a green box hidden under
    // the slab away from the line of sight.
    MeshRenderer* target = Add(PrimitiveType::Box, Vec3(0, 0.5f, 0), ShaderKind::Unlit, Colors::RED);
    // The slab spans z from -9 to -1 at height 5. The line from the camera to the red box's top
    // crosses that height at z = -4.44, so the slab covers the box.
    Add(PrimitiveType::Box, Vec3(0, 5, -5), ShaderKind::Unlit, Colors::BLUE, Vec3(8, 0.2f, 8));
    Add(PrimitiveType::Box, Vec3(0, 3, -7), ShaderKind::Unlit, Colors::GREEN);
    // This local name hides the fixture's window pointer for the rest of the test.
    auto* window = camera->gameObject()->AddComponent<SeeThrough>();
    window->target = target->transform();
    // The box's centre is at height 0.5, so the offset aims at (0, 1, 0), the middle of its top
    // face and the very point sampled below.
    window->targetOffset = Vec3(0, 0.5f, 0);
    window->radius = 1.8f;
    window->softEdge = 0.6f;

    // The shut window is drawn first to prove that the slab really covers the box; without that,
    // red in the second frame would show nothing about the window.
    window->SetEnabled(false);
    Draw();
    ExpectColor(AtWorld(Vec3(0, 1, 0)), Colors::BLUE, "the slab hides the box while the window is shut");
    window->SetEnabled(true);
    Draw();
    ExpectColor(AtWorld(Vec3(0, 1, 0)), Colors::RED, "the box, seen through the window");
    ExpectColor(AtWorld(Vec3(0, 5.1f, -7.5f)), Colors::BLUE, "the slab well away from the line of sight");
    // This point is about 2.8 from the line between camera and target, beyond the radius of 1.8,
    // so the slab stays whole there. A wider radius needs the green box moved further out.
    ExpectColor(AtWorld(Vec3(0, 3.5f, -7)), Colors::BLUE, "the green box stays hidden under the slab");
}

TEST_F(ScreenshotTest, TheSunLightsFacesTurnedTowardsItAndAmbientFillsTheRest) {
    auto* sun = world.CreateObject("Sun");
    sun->transform()->SetEulerAngles(Vec3(90, 0, 0));  // straight down
    Light* light = sun->AddComponent<Light>();
    light->color = Color(0.5f, 0.5f, 0.5f, 1);
    // The top face meets the light head on and gets 0.5 + 0.2 = 0.7 of its colour, 0.56 a channel.
    // The front face is edge-on to a light from straight above and keeps the ambient 0.2, which
    // gives 0.16.
    light->ambientColor = Color(0.2f, 0.2f, 0.2f, 1);
    Add(PrimitiveType::Box, Vec3(0, 0.5f, 0), ShaderKind::Lit, Color(0.8f, 0.8f, 0.8f, 1), Vec3(3, 1, 3));
    Draw();
    ExpectColor(AtWorld(Vec3(0, 1, 0)), Color(0.8f * 0.7f, 0.8f * 0.7f, 0.8f * 0.7f, 1), "top face, lit");
    ExpectColor(AtWorld(Vec3(0, 0.5f, -1.5f)), Color(0.8f * 0.2f, 0.8f * 0.2f, 0.8f * 0.2f, 1),
                "front face, ambient");
}

TEST_F(ScreenshotTest, TexturesAndPerRendererOffsetsAreSampled) {
    auto tex = std::make_shared<Texture>("halves", 2, 1);
    // Point filtering keeps the two texels apart; smoothing would mix red and blue across the
    // plane and spoil the exact colours.
    tex->filterMode = FilterMode::Point;
    tex->SetPixel(0, 0, Colors::RED);
    tex->SetPixel(1, 0, Colors::BLUE);
    MeshRenderer* a =
        Add(PrimitiveType::Plane, Vec3(-2, 0, 0), ShaderKind::Unlit, Colors::WHITE, Vec3(3, 1, 3));
    MeshRenderer* b =
        Add(PrimitiveType::Plane, Vec3(2, 0, 0), ShaderKind::Unlit, Colors::WHITE, Vec3(3, 1, 3));
    a->material->mainTexture = tex;
    // Both planes use one material, which the single batch checked below depends on. The texture
    // is set on it once and so serves both.
    b->material = a->material;
    // Half the texture is one texel here. The sample in the left half moves from u = 0.25 to 0.75,
    // which is blue; the one in the right half goes from 0.75 to 1.25 and wraps round to 0.25,
    // which is red.
    b->SetTextureOffset("_MainTex", Vec2(0.5f, 0));
    Draw();
    ExpectColor(AtWorld(Vec3(-2.75f, 0, 0)), Colors::RED, "left half of the plain plane");
    ExpectColor(AtWorld(Vec3(-1.25f, 0, 0)), Colors::BLUE, "right half of the plain plane");
    ExpectColor(AtWorld(Vec3(1.25f, 0, 0)), Colors::BLUE, "left half, shifted by half the texture");
    ExpectColor(AtWorld(Vec3(2.75f, 0, 0)), Colors::RED, "right half, shifted");
    EXPECT_EQ(renderer->stats().batches, 1) << "an offset override keeps the shared draw call";

    // New pixels reach the screen after Apply.
    tex->SetPixel(0, 0, Colors::GREEN);
    tex->Apply();
    Draw();
    ExpectColor(AtWorld(Vec3(-2.75f, 0, 0)), Colors::GREEN, "updated texture");
}

TEST_F(ScreenshotTest, ScreenUiDrawsOnTopClippedAndBlended) {
    Add(PrimitiveType::Box, Vec3(0, 0.5f, 0), ShaderKind::Unlit, Colors::RED, Vec3(4, 1, 4));
    auto icon = std::make_shared<Texture>("icon", 1, 1, Color(1, 1, 0, 1));
    // The UI fills the list in the render phase, before the renderer draws.
    struct Ui : Subsystem {
        explicit Ui(World& w) : world(w) {}
        World& world;
        // A plain pointer that does not keep the texture alive; the test's shared pointer has to
        // last through the Draw.
        Texture* icon = nullptr;
        int Priority() const override { return Renderer::PRIORITY - 1; }
        void OnPhase(Phase p, float) override {
            if (p != Phase::Render) return;
            // The quads are added again each frame because the renderer's list is emptied after a
            // frame.
            UiDrawList& ui = Renderer::Of(world).uiDrawList();
            ui.AddQuad(UiRect{10, 10, 100, 50}, Color(0, 1, 1, 1), icon);
            // The clip leaves rows 1100 to 1169 of a quad that starts at row 1000, so the samples
            // at 1150 and 1050 fall on either side of its edge. It has to be popped before the
            // blue quad, which lies wholly outside it.
            ui.PushClipRect(UiRect{0, 1100, 540, 70});
            ui.AddQuad(UiRect{0, 1000, 540, 170}, Colors::WHITE);
            ui.PopClipRect();
            ui.AddQuad(UiRect{200, 200, 100, 100}, Color(0, 0, 1, 0.5f));
        }
    };
    // Asking the world for the subsystem creates it. The icon must be set before Draw, as OnPhase
    // reads it during that step.
    world.Get<Ui>().icon = icon.get();
    Vec3 boxTop = camera->WorldToScreenPoint(Vec3(0, 1, 0));
    Draw();
    // Tint and texture multiply by channel: (0, 1, 1) * (1, 1, 0) = (0, 1, 0).
    ExpectColor(At(50, 30), Color(0, 1, 0, 1), "cyan tint times a yellow icon");
    ExpectColor(At(270, 1150), Colors::WHITE, "inside the clip");
    EXPECT_LT(At(270, 1050).r, 0.95f) << "the clipped quad does not reach above its clip";
    // The blend is 0.5 * (0, 0, 1) + 0.5 * (0.2, 0.3, 0.4) = (0.1, 0.15, 0.7).
    ExpectColor(At(250, 250), Color(0.1f, 0.15f, 0.7f, 1), "half blue over the background");
    ExpectColor(At(static_cast<int>(boxTop.x), static_cast<int>(boxTop.y)), Colors::RED,
                "the scene under the UI");
}

// Two tags in the world behind a wall: the plain one is hidden by it, the one drawn on top shows
// through, and both show where nothing stands in front.
TEST_F(ScreenshotTest, AWorldCanvasDrawnOnTopShowsThroughWhatStandsInFrontOfIt) {
    // The wall covers heights 0 to 5 at z = -2. Sight lines to the tags at z = 0 cross it at about
    // 2.8 and are blocked; those to the tags at z = 3 pass at about 6.9, over its top.
    Add(PrimitiveType::Box, Vec3(0, 2.5f, -2), ShaderKind::Unlit, Colors::RED, Vec3(8, 5, 0.2f));
    auto tag = [&](const char* name, const Vec3& at, const Color& color, bool onTop) {
        GameObject* go = world.CreateObject(name);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
        canvas->drawOnTop = onTop;
        RectTransform::Of(go)->SetSizeDelta(Vec2(100, 100));
        go->transform()->SetPosition(at);
        // Copying the camera's rotation makes the tag face the view squarely. The scale then turns
        // its 100 x 100 canvas units into a square one world unit wide.
        go->transform()->SetRotation(camera->transform()->rotation());
        go->transform()->SetLocalScale(Vec3(0.01f));
        GameObject* fill = world.CreateObject("Fill", go->transform());
        // The canvas has no colour of its own here; the image stretched over it is what the
        // samples hit.
        RectTransform::Of(fill)->Stretch();
        fill->AddComponent<Image>()->color = color;
    };
    const Vec3 hiddenAt(-2, 1, 0), onTopAt(2, 1, 0), openAt(-2, 5, 3), openOnTopAt(2, 5, 3);
    tag("Plain", hiddenAt, Colors::GREEN, false);
    tag("OnTop", onTopAt, Colors::BLUE, true);
    tag("PlainInTheOpen", openAt, Colors::GREEN, false);
    tag("OnTopInTheOpen", openOnTopAt, Colors::BLUE, true);
    Draw();
    ExpectColor(AtWorld(hiddenAt), Colors::RED, "the wall in front of the plain tag");
    ExpectColor(AtWorld(onTopAt), Colors::BLUE, "the tag drawn on top, over the wall");
    ExpectColor(AtWorld(openAt), Colors::GREEN, "the plain tag where nothing is in front");
    ExpectColor(AtWorld(openOnTopAt), Colors::BLUE, "the tag on top where nothing is in front");
}

TEST_F(ScreenshotTest, TheFrameIsWrittenAsAPngThatReadsBack) {
    Add(PrimitiveType::Box, Vec3(0, 0.5f, 0), ShaderKind::Unlit, Colors::GREEN, Vec3(4, 1, 4));
    Draw();
    const std::string dir = ::testing::TempDir() + "bf_screenshot";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/frame.png";
    ASSERT_TRUE(Renderer::WritePng(path, width, height, pixels));
    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA output whatever the file holds, so the result has the layout of the
    // frame buffer. The channel count in the file goes to n, which is not checked.
    unsigned char* back = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    // PNG is lossless, so the bytes must match exactly and no tolerance is needed.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), back));
    stbi_image_free(back);

    // The capture starts before the two refused writes, each of which has to leave at least one
    // log line for the count of two below.
    LogCapture log;
    EXPECT_FALSE(Renderer::WritePng(dir + "/no/such/folder/frame.png", width, height, pixels));
    // A 2 x 2 picture needs 16 bytes, far fewer than the full frame passed in.
    EXPECT_FALSE(Renderer::WritePng(path, 2, 2, pixels)) << "a buffer of the wrong size is refused";
    EXPECT_TRUE(Platform::Exists(path)) << "the earlier picture is untouched";
    EXPECT_GE(log.lines().size(), 2u);
}

// The test scene of the front end: coloured boxes (one of them a baked two-tone model) under a
// HUD with a rich-text label holding an inline icon, an image filled to half and a button. The
// HUD is laid out for 1080 x 2340 and scaled to the 540 x 1170 screen (match width): every
// HUD rectangle below is in canvas units, half that many pixels on screen.
TEST_F(ScreenshotTest, BoxesUnderAHudWithARichLabelAnIconAHalfFilledImageAndAButton) {
    const Color sky(0.2f, 0.3f, 0.4f, 1);
    Add(PrimitiveType::Box, Vec3(-2, 0.5f, 0), ShaderKind::Unlit, Colors::RED);
    Add(PrimitiveType::Box, Vec3(2, 0.5f, 0), ShaderKind::Unlit, Colors::GREEN);
    const Color orange(1, 0.5f, 0, 1), purple(0.5f, 0, 1, 1);
    Model twoTone("TwoTone");
    twoTone.Add("Left", PrimitiveType::Box, Vec3(-0.5f, 0, 0), Vec3(1), orange);
    twoTone.Add("Right", PrimitiveType::Box, Vec3(0.5f, 0, 0), Vec3(1), purple);
    // The white material leaves the colours baked into the mesh unchanged, so one renderer with
    // one material shows both orange and purple.
    MeshRenderer* baked = Add(PrimitiveType::Box, Vec3(0, 0.5f, 3), ShaderKind::Unlit, Colors::WHITE);
    baked->mesh = twoTone.Bake();

    auto icon = std::make_shared<Texture>("icon", 8, 8, Color(1, 0, 1, 1));
    // The registry is static and outlives this test's world. The label's sprite tag finds the icon
    // by this name, so it must be registered before the Draw that lays the text out, and the
    // registry is cleared at the end to keep it from later tests.
    SpriteRegistry::Register(std::make_shared<Sprite>("test_icon", icon));
    auto* canvasGo = world.CreateObject("HUD");
    canvasGo->AddComponent<Canvas>();
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->referenceResolution = Vec2(1080, 2340);
    // At 0 the width alone sets the scale: 540 / 1080 = 0.5.
    scaler->matchWidthOrHeight = 0;
    auto place = [&](const char* name, Vec2 topLeft, Vec2 size) {
        RectTransform* r = RectTransform::Of(world.CreateObject(name, canvasGo->transform()));
        // Callers give the distance down from the top left corner. Canvas y grows upwards from the
        // anchor, so it is negated, and (0, 1) makes the top left corner the reference point.
        r->Place(Vec2(0, 1), Vec2(topLeft.x, -topLeft.y), size, Vec2(0, 1));
        return r->gameObject();
    };
    auto* fill = place("Fill", Vec2(100, 100), Vec2(400, 100))->AddComponent<Image>();
    fill->color = Color(1, 1, 0, 1);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0.5f;
    auto* label = place("Gold", Vec2(100, 300), Vec2(880, 140))->AddComponent<Text>();
    label->text = "<color=red>Gold</color> 25<sprite name=test_icon>";
    label->fontSize = 100;
    label->alignment = TextAlignment::Left;
    auto* buttonImage = place("Sell", Vec2(100, 500), Vec2(400, 160))->AddComponent<Image>();
    const Color buttonColor(0.2f, 0.4f, 1, 1);
    buttonImage->color = buttonColor;
    auto* button = buttonImage->gameObject()->AddComponent<Button>();
    int clicks = 0;
    // The listener keeps a reference to the local counter, so the counter must be in scope
    // whenever a click can fire.
    button->onClick.AddListener([&] { ++clicks; });

    Draw();
    // This has to stop the test, because the glyph lookup below falls back on the first glyph and
    // needs at least one.
    ASSERT_NE(label->layout().glyphs.size(), 0u) << "no label font on this machine";
    // Boxes, through the camera's own world-to-screen conversion.
    ExpectColor(AtWorld(Vec3(-2, 1, 0)), Colors::RED, "red box");
    ExpectColor(AtWorld(Vec3(2, 1, 0)), Colors::GREEN, "green box");
    ExpectColor(AtWorld(Vec3(-0.5f, 1, 3)), orange, "baked model, left part");
    ExpectColor(AtWorld(Vec3(0.5f, 1, 3)), purple, "baked model, right part");
    ExpectColor(At(520, 20), sky, "background");

    // The image, 50..250 x 50..100 on screen, shows only its left half.
    ExpectColor(At(100, 75), Color(1, 1, 0, 1), "filled half of the image");
    // The fill ends at x = 150 on screen, midway between the two samples.
    ExpectColor(At(200, 75), sky, "empty half of the image");

    // The label: red letters, then white ones, then the magenta icon, on the sky.
    const TextLayout::Result& text = label->layout();
    ASSERT_EQ(text.sprites.size(), 1u);
    // Two steps: the label's matrix takes a local point into the canvas frame, and the UI system
    // turns that into pixels, where y grows downwards.
    auto toScreen = [&](Vec2 local) {
        Vec3 frame = label->transform()->localToWorldMatrix() * Vec4(local, 0, 1);
        return UISystem::CanvasFrameToScreen(Vec2(frame));
    };
    const Vec2 iconCentre = toScreen(text.sprites[0].rect.center());
    ExpectColor(At(static_cast<int>(iconCentre.x), static_cast<int>(iconCentre.y)), Color(1, 0, 1, 1),
                "the inline icon");
    // Pixels of a wanted colour over the glyphs from `first` to `last` (by their letters).
    auto glyph = [&](char32_t cp) {
        // The first match wins, which is enough because the four characters asked for occur once
        // each in "Gold 25".
        for (const TextLayout::PlacedGlyph& g : text.glyphs)
            if (g.cp == cp) return g;
        // This records a failure without stopping, so the lambda must still return some glyph.
        ADD_FAILURE() << "no glyph " << static_cast<int>(cp);
        return text.glyphs.front();
    };
    auto countPixels = [&](char32_t first, char32_t last, auto&& wanted) {
        const TextLayout::PlacedGlyph a = glyph(first), b = glyph(last);
        // The box runs from 0.9 of the glyph size above the first pen to 0.6 of it right of the
        // last pen. At font size 100 and half scale that is 45 pixels up and 30 pixels across.
        const Vec2 from = toScreen(a.pen + Vec2(0, a.size * 0.9f)),
                   to = toScreen(b.pen + Vec2(b.size * 0.6f, 0));
        int n = 0;
        for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
            for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) n += wanted(At(x, y));
        return n;
    };
    ASSERT_EQ(label->plainText(), "Gold 25");
    const int red = countPixels(U'G', U'd', [](Color c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; });
    const int white = countPixels(U'2', U'5', [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; });
    // Blue is left out of this test, so the magenta icon would count as well if it reached over
    // the digits.
    const int redInWhite = countPixels(U'2', U'5', [](Color c) { return c.r > 0.9f && c.g < 0.1f; });
    // The limits are low bounds: smoothed letter edges mix with the sky and fail the strict colour
    // tests, which leaves the solid middle of the strokes to be counted.
    EXPECT_GT(red, 200) << "the <color=red> word";
    EXPECT_GT(white, 100) << "the untagged digits in the label's white";
    EXPECT_EQ(redInWhite, 0);

    // The button, 50..250 x 250..330 on screen, darkens while pressed and clicks on release.
    ExpectColor(At(150, 290), buttonColor, "the button");
    // The event waits in the input queue until the next step, so the Draw after it both handles
    // the press and shows the tint. The point is the button's centre in screen pixels.
    Input::Of(world).PushPointer(PointerEventType::Down, Vec2(150, 290));
    Draw();
    ExpectColor(At(150, 290), buttonColor * button->pressedColor, "the button held down");
    // Releasing at the point of the press is what makes a click, and the count of exactly one
    // shows that the press alone added none.
    Input::Of(world).PushPointer(PointerEventType::Up, Vec2(150, 290));
    Draw();
    ExpectColor(At(150, 290), buttonColor, "the button released");
    EXPECT_EQ(clicks, 1);

    const std::string dir = ::testing::TempDir() + "bf_screenshot";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(Renderer::WritePng(dir + "/hud.png", width, height, pixels));
    SpriteRegistry::Clear();
}

// A camera that asks for a smaller scene: the scene is drawn at that height and scaled up over
// the whole window, where the boxes still are, while the screen UI keeps the window's pixels
// (its edges fall on exact pixels).
TEST_F(ScreenshotTest, AScaledSceneFillsTheWindowAndTheUiStaysSharp) {
    Add(PrimitiveType::Box, Vec3(-2, 0.5f, 0), ShaderKind::Unlit, Colors::RED);
    Add(PrimitiveType::Box, Vec3(2, 0.5f, 0), ShaderKind::Unlit, Colors::GREEN);
    struct Ui : Subsystem {
        explicit Ui(World& w) : world(w) {}
        World& world;
        // One below the renderer's own priority gives this its turn earlier in the render phase,
        // so the quad is in the list when the renderer reads it.
        int Priority() const override { return Renderer::PRIORITY - 1; }
        void OnPhase(Phase p, float) override {
            if (p == Phase::Render)
                Renderer::Of(world).uiDrawList().AddQuad(UiRect{101, 51, 20, 20}, Colors::WHITE);
        }
    };
    // The call is made for its effect: it creates the subsystem, and without it no quad is added.
    world.Get<Ui>();
    ASSERT_EQ(Screen::height, 1170);  // the phone's portrait window, 540 x 1170
    // A third of the window's height, so the scene becomes 180 x 390 and one scene pixel covers 3
    // x 3 on screen.
    camera->maxRenderHeight = 390;
    // The capture must be in place before the Draw that logs the new size.
    LogCapture log;
    Draw();
    EXPECT_EQ(log.Count("the scene is drawn at 180 x 390"), 1);
    ExpectColor(AtWorld(Vec3(-2, 1.0f, 0)), Colors::RED, "red box, scaled up");
    ExpectColor(AtWorld(Vec3(2, 1.0f, 0)), Colors::GREEN, "green box, scaled up");
    ExpectColor(At(2, 2), Color(0.2f, 0.3f, 0.4f, 1), "background in the top corner");
    ExpectColor(At(537, 1167), Color(0.2f, 0.3f, 0.4f, 1), "background in the bottom corner");
    // The quad covers columns 101 to 120. Neither of its side edges falls on a multiple of 3, so a
    // UI drawn in the small scene and scaled up could not give these exact borders.
    ExpectColor(At(101, 51), Colors::WHITE, "the UI's first pixel");
    ExpectColor(At(120, 70), Colors::WHITE, "the UI's last pixel");
    ExpectColor(At(100, 51), Color(0.2f, 0.3f, 0.4f, 1), "just left of the UI");
    ExpectColor(At(121, 70), Color(0.2f, 0.3f, 0.4f, 1), "just right of the UI");
    // Zero lifts the limit, and the next frame has to go back to full size without a new context.
    camera->maxRenderHeight = 0;
    Draw();
    ExpectColor(AtWorld(Vec3(-2, 1.0f, 0)), Colors::RED, "back at the window's size");
}

}  // namespace
}  // namespace bf
