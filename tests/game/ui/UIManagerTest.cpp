/*
 * Builds a HUD, a game camera and a UIManager with templates for its pooled objects, then checks
 * layout, counters, floating texts, flying coins and the loading screen. The manager reaches the
 * counters through the in-game canvas, and it fills its pools from the templates when no free
 * entry is left. Each test calls the manager or the canvas directly and then runs a length of game
 * time, turned into whole frames. Checks made before any frame runs cover what a call sets up at
 * once, and later ones cover what the animation does.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/FloatingUI.h"
#include "game/ui/InGameCanvas.h"
#include "game/ui/UIManager.h"
#include "tests/engine/ui/UiFixture.h"

using namespace bf;
using namespace bf::game;

namespace {
constexpr float DT = 1.0f / 60;

// A HUD with its counters and hole label, a pool of floating texts and coin icons, a game camera.
struct Hud : test::UiFixture {
    // Set in SetUp and used by the tests as the entry points: ui for pools, layout and loading,
    // hud for the counters and hole progress, canvas as the parent of extra elements.
    UIManager* ui = nullptr;
    InGameCanvas* hud = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        SetScreen(1080, 1920);
        auto* gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->SetEnabled(false);  // the start-up order is not under test here
        GameObject* camObj = world.CreateObject("Camera");
        gm->gameCamera = camObj->AddComponent<Camera>();
        // Above and behind the origin and looking at it, so the world points used for the coins,
        // (0, 0, 0) and (1, 0, 0), lie in front of the camera.
        camObj->transform()->SetPosition(Vec3(0, 10, -10));
        camObj->transform()->LookAt(Vec3(0.0f));

        canvas = MakeCanvas("HUD");
        hud = canvas->gameObject()->AddComponent<InGameCanvas>();
        // Anchor (0, 1) is the top left corner, so the offset runs 200 to the right and 100 down.
        hud->playerGold = Label("Gold", Vec2(0, 1), Vec2(200, -100));
        hud->playerGem = Label("Gem", Vec2(0, 1), Vec2(200, -200));
        hud->holeText = Label("Hole", Vec2(0.5f, 1), Vec2(0, -100));
        hud->holeProgressText = Label("HoleProgress", Vec2(0.5f, 1), Vec2(0, -160));
        auto* fill = MakeRect("HoleFill", canvas->transform(), Vec2(0.5f, 1), Vec2(0, -160), Vec2(300, 30));
        hud->holeProgressFill = fill->gameObject()->AddComponent<Image>();
        hud->holeProgressFill->type = Image::Type::Filled;

        ui = world.CreateObject("UIManager")->AddComponent<UIManager>();
        ui->inGameCanvas = hud;
        ui->floatingUIHolder = world.CreateObject("FloatingTexts")->transform();
        // Each call builds one pool entry: a root that is placed in the world and a child label
        // that rises and fades. They are separate so that the rise can be read as the label's
        // local height while the root stays where it was put.
        ui->floatingUITemplate = std::make_shared<const Template>([](Transform* parent) {
            GameObject* root = GameObject::Create("FloatingText", parent);
            auto* floating = root->AddComponent<FloatingUI>();
            GameObject* label = GameObject::Create("Text", root->transform());
            floating->text = label->AddComponent<Text>();
            // The label starts hidden, the same state in which a finished text leaves it.
            label->SetActive(false);
            return root;
        });
        ui->coinUITemplate = std::make_shared<const Template>([](Transform* parent) {
            GameObject* coin = GameObject::Create("Coin", parent);
            RectTransform::Of(coin)->SetSizeDelta(Vec2(60.0f));
            coin->AddComponent<Image>();
            return coin;
        });
        Step();
    }

    Text* Label(const char* name, Vec2 anchor, Vec2 pos) {
        return MakeRect(name, canvas->transform(), anchor, pos, Vec2(300, 60))->gameObject()->AddComponent<Text>();
    }
    // Rounds to the nearest frame, because a float division can land just under a whole number and
    // a plain cast would then lose a frame. 0.25 s gives 15 frames and 0.35 s gives 21.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / DT)); ++i) world.Step(DT);
    }
};
}  // namespace

// One row for each kind of screen: taller than the middle shape, equal to it, and wider.
TEST_F(Hud, ScreenShapeDecidesTheLayout) {
    // The screen size, then the values expected after the layout pass: scaler matches, vertical
    // offsets and the width of the native-sized element.
    struct Case {
        int width, height;
        float normalMatch, reverseMatch;
        float notchedY, botchedY, nativeWidth;
    };
    // Scalers start at 0.5 so every switch shows; the notch element sits at y 0, the bottom one
    // at y 0, the native-sized one is 200 wide.
    const Case cases[] = {
        {1080, 2400, 0.0f, 1.0f, -100.0f, 18.0f, 190.0f},  // tall: 0.45
        {1080, 1920, 0.5f, 0.5f, 0.0f, 0.0f, 200.0f},      // 0.5625: nothing changes
        {1536, 2048, 1.0f, 0.0f, 0.0f, 0.0f, 200.0f},      // wide: 0.75
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        SetScreen(c.width, c.height);
        // New scalers and elements for each row, so a shift made for one screen does not carry
        // into the next.
        auto* normal = world.CreateObject("normal")->AddComponent<CanvasScaler>();
        auto* reverse = world.CreateObject("reverse")->AddComponent<CanvasScaler>();
        normal->matchWidthOrHeight = reverse->matchWidthOrHeight = 0.5f;
        // Anchored to the top edge, so the expected -100 on a tall screen moves it down from the
        // edge. The next one is anchored to the bottom edge, so its 18 moves it up.
        RectTransform* notched = MakeRect("notched", canvas->transform(), Vec2(0.5f, 1), Vec2(0.0f), Vec2(100));
        RectTransform* botched = MakeRect("botched", canvas->transform(), Vec2(0.5f, 0), Vec2(0.0f), Vec2(100));
        RectTransform* native = MakeRect("native", canvas->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(200, 100));
        // Replaces the lists instead of appending, so the elements of earlier rows are not
        // adjusted again.
        ui->normalCanvasScalers = {normal};
        ui->reverseCanvasScalers = {reverse};
        ui->notchedUI = {notched};
        ui->botchedUI = {botched};
        ui->nativeSizedUI = {native};

        ui->AspectRatioHandling();
        // Width over height, for example 1080 / 2400 = 0.45.
        EXPECT_NEAR(ui->currentAspectRatio(), static_cast<float>(c.width) / static_cast<float>(c.height), 1e-6f);
        EXPECT_FLOAT_EQ(normal->matchWidthOrHeight, c.normalMatch);
        EXPECT_FLOAT_EQ(reverse->matchWidthOrHeight, c.reverseMatch);
        EXPECT_FLOAT_EQ(notched->anchoredPosition().y, c.notchedY);
        EXPECT_FLOAT_EQ(botched->anchoredPosition().y, c.botchedY);
        EXPECT_FLOAT_EQ(native->size().x, c.nativeWidth);
    }
}

TEST_F(Hud, HoleProgressAimsAtTheLiftThenThePortalAndHidesPastIt) {
    struct Case {
        int depth;
        const char* text;
        float fill;
        bool shown;
    };
    // Rows sit on both sides of each change. At 1000 the text and fill are still brought up to
    // date, although both objects are then hidden.
    const Case cases[] = {
        {0, "0/100", 0.0f, true},
        {99, "99/100", 0.99f, true},
        {100, "100/1000", 0.1f, true},
        {999, "999/1000", 0.999f, true},
        {1000, "1000/1000", 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        // The hole number is counted from 0 and shown from 1, so 2 reads as HOLE 3.
        hud->ShowHoleProgress(2, c.depth);
        EXPECT_EQ(hud->holeText->text, "HOLE 3");
        EXPECT_EQ(hud->holeProgressText->text, c.text);
        EXPECT_NEAR(hud->holeProgressFill->fillAmount, c.fill, 1e-6f);
        EXPECT_EQ(hud->holeProgressText->gameObject()->activeSelf(), c.shown);
        EXPECT_EQ(hud->holeProgressFill->gameObject()->activeSelf(), c.shown);
    }
}

// 1234567 is shortened to one decimal and a suffix, 1.2M, while 0 is still written out as a digit.
TEST_F(Hud, CountersShowPlainDigits) {
    hud->UpdatePlayerGoldText(1234567);
    hud->UpdatePlayerGemText(0);
    EXPECT_EQ(hud->playerGold->text, "1.2M");
    EXPECT_EQ(hud->playerGem->text, "0");
}

TEST_F(Hud, FloatingTextStaysFadesRisesThenIsFree) {
    // Lasts 0.5 s, or 30 frames. The Runs below take 15, 6 and 9 of them, so the last one ends
    // exactly on the final frame.
    ui->ShowFloatingText("+ 5", Vec3(1, 2, 3), 0.5f);
    ASSERT_EQ(ui->floatingUIPool.size(), 1u);
    FloatingUI* f = ui->floatingUIPool[0];
    Text* text = f->text;
    EXPECT_TRUE(f->inUse);
    EXPECT_EQ(text->text, "+ 5");
    EXPECT_FLOAT_EQ(text->fontSize, 5.0f);
    EXPECT_NEAR(glm::distance(f->transform()->position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);

    Run(0.25f);
    EXPECT_FLOAT_EQ(text->alpha(), 1.0f);  // fully visible for the first half
    EXPECT_NEAR(text->transform()->localPosition().y, 37.5f, 1e-3f);  // rising, easing out
    // 21 frames, or 0.35 s, is inside the second half, where the alpha is on its way from 1 to 0.
    Run(0.1f);
    EXPECT_GT(text->alpha(), 0.0f);
    EXPECT_LT(text->alpha(), 1.0f);
    // Busy texts are not handed out again: a second one grows the pool.
    ui->ShowFloatingText("+ 6", Vec3(0.0f));
    EXPECT_EQ(ui->floatingUIPool.size(), 2u);
    // The first text is done and free, while its label keeps the height it reached until it is
    // used again.
    Run(0.15f);
    EXPECT_FALSE(f->inUse);
    EXPECT_FALSE(text->gameObject()->activeSelf());
    EXPECT_NEAR(text->transform()->localPosition().y, FloatingUI::RISE, 1e-4f);

    // Free again: the next text reuses it, visible from its start.
    ui->ShowFloatingText("GOLD LAYER BELOW!", Vec3(0.0f), 1.0f, 10.0f, 1.0f);
    EXPECT_EQ(ui->floatingUIPool.size(), 2u);
    EXPECT_TRUE(f->inUse);
    EXPECT_FLOAT_EQ(text->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(text->transform()->localPosition().y, 0.0f);
}

// The entry is free before its alpha is restored: after 62 frames inUse is false and the alpha is
// 0, and one second later the alpha is back at 1.
TEST_F(Hud, FadeDelayHoldsTheAlphaResetAfterTheRise) {
    ui->ShowFloatingText("GOLD LAYER BELOW!", Vec3(0.0f), 1.0f, 10.0f, 1.0f);
    Text* text = ui->floatingUIPool[0]->text;
    Run(1.0f + 2 * DT);
    EXPECT_FALSE(ui->floatingUIPool[0]->inUse);
    EXPECT_FLOAT_EQ(text->alpha(), 0.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(text->alpha(), 1.0f);
}

TEST_F(Hud, TwoCoinsInOneFrameFlyOnTwoIconsToTheGoldCounter) {
    ui->ShowCoinUI(Vec3(0.0f));
    // No frame runs between the two calls, so the first icon has to count as taken from the moment
    // it is handed out. Otherwise both coins would share one icon.
    ui->ShowCoinUI(Vec3(1, 0, 0));
    ASSERT_EQ(ui->coinUIPool.size(), 2u);
    EXPECT_NE(ui->coinUIPool[0], ui->coinUIPool[1]);
    Run(0.2f);
    EXPECT_TRUE(ui->coinUIPool[0]->activeSelf());
    // Brings the total to 22 frames, about 0.37 s. At 12 frames the first icon was still flying.
    Run(0.15f + DT);
    // Read from the counter's transform after the flight, so the icons are compared with where the
    // label really is on screen and not with its anchor offset.
    Vec3 goldAt = hud->GetPlayerGoldText()->position();
    for (GameObject* coin : ui->coinUIPool) {
        EXPECT_FALSE(coin->activeSelf());
        EXPECT_NEAR(glm::distance(coin->transform()->position(), goldAt), 0.0f, 1e-3f);
    }
    // Landed icons are reused before new ones are made.
    ui->ShowCoinUI(Vec3(0.0f));
    EXPECT_EQ(ui->coinUIPool.size(), 2u);
    EXPECT_TRUE(ui->coinUIPool[0]->activeSelf());
}

TEST_F(Hud, LoadingScreenCoversThenFadesAway) {
    auto* panel = MakeRect("Loading", canvas->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(100));
    ui->loadingPanel = panel->gameObject()->AddComponent<Image>();
    auto* bar = MakeRect("Bar", panel->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(100, 10));
    ui->loadingFill2 = bar->gameObject()->AddComponent<Image>();
    // Hidden first, so the check below proves that the call itself shows the panel.
    panel->gameObject()->SetActive(false);

    ui->ToggleLoadingScren(true);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(ui->loadingPanel->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(ui->loadingFill2->fillAmount, 0.0f);
    Run(0.5f);
    EXPECT_NEAR(ui->loadingFill2->fillAmount, 0.5f, 0.02f);  // linear over one second
    // Called with the bar only half full, so closing does not wait for the fill to finish. 7
    // frames, a little over 0.1 s, are enough for the panel to be switched off.
    ui->ToggleLoadingScren(false);
    Run(0.1f + DT);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}
