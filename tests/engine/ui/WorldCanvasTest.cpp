#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Image.h"
#include "support/CaseNames.h"
#include "tests/engine/ui/UiFixture.h"

using namespace bf;
using bf::test::UiFixture;

namespace {

struct FacingCase {
    const char* what;
    Vec3 camera;  // the camera looks at the canvas from here
    Vec3 canvas;
};
void PrintTo(const FacingCase& c, std::ostream* os) {
    *os << c.what;
}

const FacingCase FACING_CASES[] = {
    {"from the front", {0, 0, -10}, {0, 0, 0}},
    {"from behind", {0, 0, 10}, {0, 0, 0}},
    {"from the side", {10, 0, 0}, {0, 0, 0}},
    {"from above and behind, like the game camera", {0, 12, -9}, {2, 1, 3}},
    {"from straight above", {0, 10, 0}, {0, 0, 0}},
};

// A name tag: a world-space canvas 200 x 100 units at a hundredth of a unit each, holding an
// image that fills it. The camera sees it from a chosen point.
class WorldCanvas : public UiFixture {
  protected:
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    Image* panel = nullptr;

    void SetUp() override {
        SetScreen(540, 1170);
        GameObject* cam = world.CreateObject("Camera");
        cam->tag = Camera::MAIN_TAG;
        camera = cam->AddComponent<Camera>();
        canvas = MakeCanvas("NameTag");
        canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
        canvas->faceCamera = true;
        canvas->rectTransform()->SetSizeDelta(Vec2(200, 100));
        canvas->transform()->SetLocalScale(Vec3(0.01f));
        RectTransform* r = MakeRect("Panel", canvas->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
        r->Stretch();
        panel = r->gameObject()->AddComponent<Image>();
    }

    void Look(Vec3 from, Vec3 at) {
        camera->transform()->SetPosition(from);
        Vec3 up = std::abs(glm::normalize(at - from).y) > 0.999f ? Vec3(0, 0, 1) : Math::UP;
        camera->transform()->SetRotation(Math::LookRotation(at - from, up));
        canvas->transform()->SetPosition(at);
    }

    // How far the panel's top edge leans from the screen's rows, in degrees (positive: its
    // right end lower).
    float TopEdgeLean() const {
        auto s = OnScreen();
        return glm::degrees(std::atan2(s[2].y - s[1].y, s[2].x - s[1].x));
    }

    // The panel's corners as the camera sees them: lower-left, upper-left, upper-right,
    // lower-right, in screen pixels (y down).
    std::array<Vec3, 4> OnScreen() const {
        auto corners = panel->rectTransform()->GetWorldCorners();
        std::array<Vec3, 4> out;
        for (int i = 0; i < 4; ++i) out[i] = camera->WorldToScreenPoint(corners[i]);
        return out;
    }
};

}  // namespace

class CanvasFacing : public WorldCanvas, public testing::WithParamInterface<FacingCase> {};

TEST_P(CanvasFacing, ReadsUprightAndUnmirrored) {
    const FacingCase& c = GetParam();
    Look(c.camera, c.canvas);
    Step();
    // It stays where it was put (the layout never moves a canvas in the world) and its forward
    // runs from the camera through it.
    EXPECT_NEAR(glm::distance(canvas->transform()->position(), c.canvas), 0.0f, 1e-5f);
    Vec3 away = glm::normalize(c.canvas - c.camera);
    EXPECT_NEAR(glm::dot(canvas->transform()->forward(), away), 1.0f, 1e-4f);
    auto s = OnScreen();
    // Left is left and top is top on the screen, and the rectangle keeps its 2:1 shape.
    EXPECT_LT(s[0].x, s[3].x);
    EXPECT_LT(s[1].x, s[2].x);
    EXPECT_LT(s[1].y, s[0].y);
    EXPECT_LT(s[2].y, s[3].y);
    float width = glm::length(Vec2(s[3] - s[0])), height = glm::length(Vec2(s[1] - s[0]));
    EXPECT_NEAR(width / height, 2.0f, 0.05f);
    EXPECT_GT(s[0].z, 0.0f);  // in front of the camera
}

INSTANTIATE_TEST_SUITE_P(Views, CanvasFacing, testing::ValuesIn(FACING_CASES), bf::test::NameFromWhat{});

TEST_F(WorldCanvas, KeepsFacingTheCameraAsEitherMoves) {
    Look(Vec3(0, 5, -10), Vec3(0, 0, 0));
    Step();
    // The tag follows a walking character; the camera follows too, later in the frame.
    canvas->transform()->SetPosition(Vec3(6, 0, 4));
    camera->transform()->SetPosition(Vec3(-3, 8, -6));
    Step();
    Vec3 away = glm::normalize(Vec3(6, 0, 4) - Vec3(-3, 8, -6));
    EXPECT_NEAR(glm::dot(canvas->transform()->forward(), away), 1.0f, 1e-4f);
    // Hardly rolled on the screen: its top edge runs within a few degrees of the screen's rows.
    EXPECT_LT(std::abs(TopEdgeLean()), 8.0f);
}

// A steep camera high over the ground, as the game's looks into the pit, sees labels all over its
// frame; each stands about level on the screen, the ones low in the corners too (turned level in
// the world, a label in a lower corner leans as far as the world's verticals there, 61 degrees).
TEST_F(WorldCanvas, LabelsAnywhereInTheViewOfASteepCameraStandAboutLevelOnTheScreen) {
    camera->fieldOfView = 55.0f;
    camera->transform()->SetPosition(Vec3(0, 24, -8.5f));
    camera->transform()->SetEulerAngles(Vec3(60, 0, 0));
    const Vec2 places[] = {{40, 1100}, {500, 1100}, {40, 600}, {40, 150}, {500, 300}, {270, 1100}};
    for (const Vec2& place : places) {
        // A sign 3 units over the ground where the camera sees that point of its frame.
        const Ray ray = camera->ScreenPointToRay(place);
        canvas->transform()->SetPosition(ray.origin + ray.direction * ((3.0f - ray.origin.y) / ray.direction.y));
        Step();
        EXPECT_LT(std::abs(TopEdgeLean()), 6.0f) << "at (" << place.x << ", " << place.y << ")";
        auto s = OnScreen();
        EXPECT_LT(s[0].x, s[3].x) << "unmirrored";
        EXPECT_LT(s[1].y, s[0].y) << "upright";
    }
}

TEST_F(WorldCanvas, WithoutFacingOrWithoutACameraTheRotationIsLeftAlone) {
    Look(Vec3(0, 0, -10), Vec3(0, 0, 0));
    canvas->faceCamera = false;
    Quat turned = Math::Euler(Vec3(0, 30, 0));
    canvas->transform()->SetRotation(turned);
    Step();
    EXPECT_NEAR(glm::dot(canvas->transform()->rotation(), turned), 1.0f, 1e-5f);
    canvas->faceCamera = true;
    camera->SetEnabled(false);
    Step();
    EXPECT_NEAR(std::abs(glm::dot(canvas->transform()->rotation(), turned)), 1.0f, 1e-5f);
    // A camera standing exactly on the canvas gives no direction: nothing turns.
    camera->SetEnabled(true);
    camera->transform()->SetPosition(canvas->transform()->position());
    Step();
    EXPECT_NEAR(std::abs(glm::dot(canvas->transform()->rotation(), turned)), 1.0f, 1e-5f);
}

TEST_F(WorldCanvas, DrawsInTheWorldAndTakesNoPresses) {
    Look(Vec3(0, 0, -10), Vec3(0, 0, 0));
    Step();
    const UiDrawList& list = UISystem::Of(world).drawList();
    EXPECT_TRUE(list.vertices().empty());
    ASSERT_EQ(list.worldVertices().size(), 4u);
    // The quad spans 2 x 1 world units about the canvas's position.
    Vec3 lo(1e9f), hi(-1e9f);
    for (auto& v : list.worldVertices()) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    EXPECT_NEAR(hi.x - lo.x, 2.0f, 1e-4f);
    EXPECT_NEAR(hi.y - lo.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hi.z - lo.z, 0.0f, 1e-4f);
    // The centre of the screen shows the tag, yet a press there is not the UI's.
    EXPECT_FALSE(UISystem::Of(world).IsPointerOverUI(Vec2(270, 585)));
}

TEST_F(WorldCanvas, TurnsAgainOnlyWhenTheCameraOrTheTagMoved) {
    // The tag rides on a character.
    GameObject* character = world.CreateObject("Character");
    canvas->transform()->SetParent(character->transform(), false);
    Look(Vec3(0, 5, -10), Vec3(0, 0, 0));
    Step();
    const uint64_t faced = canvas->transform()->changeStamp();
    Step();
    Step();
    EXPECT_EQ(canvas->transform()->changeStamp(), faced);  // nothing moved: left as it was

    // The character walks: the tag turns to the camera from where it now is.
    character->transform()->SetPosition(Vec3(4, 0, 0));
    Step();
    EXPECT_NEAR(glm::dot(canvas->transform()->forward(), glm::normalize(Vec3(4, 0, 0) - Vec3(0, 5, -10))),
                1.0f, 1e-4f);
    // Game code turns it away: it is turned back.
    canvas->transform()->SetRotation(Math::Euler(Vec3(0, 90, 0)));
    Step();
    EXPECT_NEAR(glm::dot(canvas->transform()->forward(), glm::normalize(Vec3(4, 0, 0) - Vec3(0, 5, -10))),
                1.0f, 1e-4f);
    // The camera moves alone.
    camera->transform()->SetPosition(Vec3(-6, 5, -4));
    Step();
    EXPECT_NEAR(glm::dot(canvas->transform()->forward(), glm::normalize(Vec3(4, 0, 0) - Vec3(-6, 5, -4))),
                1.0f, 1e-4f);
}

TEST_F(WorldCanvas, ElementsAddedShownOrMovedInLaterAreLaidOutInTheNextFrame) {
    Look(Vec3(0, 0, -10), Vec3(0, 0, 0));
    Step();
    Step();
    // A price line added in the bottom quarter of the tag after it was laid out.
    RectTransform* line =
        MakeRect("Price", canvas->transform(), Vec2(0.5f, 0.0f), Vec2(0, 25), Vec2(120, 30));
    // A badge moved in from another canvas, pinned to the tag's upper-right corner.
    Canvas* other = MakeCanvas("Other");
    other->SetRenderMode(Canvas::RenderMode::WorldSpace);
    RectTransform* badge = MakeRect("Badge", other->transform(), Vec2(1.0f), Vec2(-10, -10), Vec2(20, 20));
    Step();
    badge->transform()->SetParent(canvas->transform(), false);
    Step();
    EXPECT_NEAR(line->transform()->localPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(line->transform()->localPosition().y, -50.0f + 25.0f, 1e-4f);
    EXPECT_NEAR(badge->transform()->localPosition().x, 100.0f - 10.0f, 1e-4f);
    EXPECT_NEAR(badge->transform()->localPosition().y, 50.0f - 10.0f, 1e-4f);

    // Hidden, the tag grows; shown again, its lines follow its new size.
    line->gameObject()->SetActive(false);
    canvas->rectTransform()->SetSizeDelta(Vec2(400, 200));
    Step();
    line->gameObject()->SetActive(true);
    Step();
    EXPECT_NEAR(line->transform()->localPosition().y, -100.0f + 25.0f, 1e-4f);
    EXPECT_NEAR(badge->transform()->localPosition().x, 200.0f - 10.0f, 1e-4f);
}

TEST_F(WorldCanvas, ACanvasBelowAnotherIsPartOfItWhicheverWayItGotThere) {
    Canvas* badge = MakeCanvas("Badge");
    Step();
    EXPECT_TRUE(badge->isRootCanvas());
    badge->transform()->SetParent(canvas->transform(), false);
    EXPECT_FALSE(badge->isRootCanvas());
    GameObject* holder = world.CreateObject("Holder");
    badge->transform()->SetParent(holder->transform(), false);
    EXPECT_TRUE(badge->isRootCanvas());
    Step();
    holder->AddComponent<Canvas>();
    EXPECT_FALSE(badge->isRootCanvas());
    world.Destroy(holder->GetComponent<Canvas>());
    EXPECT_TRUE(badge->isRootCanvas());
}
