/*
 * Steps the game's small UI animations through a fixed number of frames and checks the scale,
 * position, colour and active flag they leave behind. Time moves forward when a test steps the
 * world, so a check placed straight after SetActive or a call sees what happened synchronously,
 * and one placed after Run sees what the frames did. Several objects are built inactive, given
 * their component and settings, and then switched on, because activation starts the animation. The
 * second half wires a name tag from separate parts and checks how level, bag, experience and
 * level-up calls change which parts show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/ui/ButtonAnimation.h"
#include "game/ui/Flash.h"
#include "game/ui/FloatingNameText.h"
#include "game/ui/JumpUpAnimation.h"
#include "game/ui/LeftRightAnimation.h"
#include "game/ui/LevelUpTextAnimation.h"
#include "game/ui/PopUpAnimation.h"
#include "tests/engine/ui/UiFixture.h"

using namespace bf;
using namespace bf::game;

namespace {
// One frame in seconds. Frame counts below convert through it: 12 frames are 0.2 s, 30 are half a
// second, 60 are one second.
constexpr float DT = 1.0f / 60;

// Shared setup: one canvas, stepped once before a test adds its own elements to it.
struct UIAnimations : test::UiFixture {
    Canvas* canvas = nullptr;
    void SetUp() override {
        canvas = MakeCanvas();
        Step();
    }
    // A 100 by 100 element anchored at the centre of the canvas with no offset, so its resting
    // anchoredPosition is (0, 0). The shake test relies on that value.
    RectTransform* Element(const char* name) {
        return MakeRect(name, canvas->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(100));
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(DT);
    }
    // Reads x alone, so it stands for the whole scale just as long as the animation scales its
    // axes alike.
    static float Scale(const Component* c) { return c->gameObject()->transform()->localScale().x; }
};
}  // namespace

// Calls the pointer handlers directly, so no raycast or event routing takes part. The three
// sections share one button, and each must leave it at scale 1 for the next.
TEST_F(UIAnimations, ButtonShrinksAndSpringsBackOnlyWhileInteractable) {
    GameObject* go = Element("Button")->gameObject();
    go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    auto* anim = go->AddComponent<ButtonAnimation>();
    PointerEventData e;

    anim->OnPointerDown(e);
    Run(12);
    EXPECT_NEAR(Scale(anim), ButtonAnimation::PRESSED_SCALE, 1e-4f);
    anim->OnPointerUp(e);
    Run(12);
    EXPECT_NEAR(Scale(anim), 1.0f, 1e-4f);

    // The same press and release as above, but now the scale must stay at 1 throughout.
    button->interactable = false;
    anim->OnPointerDown(e);
    Run(12);
    EXPECT_FLOAT_EQ(Scale(anim), 1.0f);
    anim->OnPointerUp(e);
    Run(12);
    EXPECT_FLOAT_EQ(Scale(anim), 1.0f);

    // Hidden in the middle of a press: back at rest.
    button->interactable = true;
    anim->OnPointerDown(e);
    // 3 frames are 0.05 s, a quarter of the 12 frames given to a full press above, so the button
    // is hidden while the press is still held and no release ever comes.
    Run(3);
    go->SetActive(false);
    // No frame runs between SetActive(false) and this check, so the reset has to happen in the
    // deactivation itself. The 12 frames after it show that no leftover shrink carries on.
    EXPECT_FLOAT_EQ(Scale(anim), 1.0f);
    Run(12);
    EXPECT_FLOAT_EQ(Scale(anim), 1.0f);
}

TEST_F(UIAnimations, PopUpClosedWhileOpeningShrinksFromWhereItIsThenHides) {
    GameObject* go = Element("PopUp")->gameObject();
    // Inactive while the component is added, so the opening begins at the SetActive(true) below,
    // and scale 0 can be seen before the first frame.
    go->SetActive(false);
    auto* popUp = go->AddComponent<PopUpAnimation>();
    go->SetActive(true);
    EXPECT_FLOAT_EQ(Scale(popUp), 0.0f);
    Run(9);
    float reached = Scale(popUp);
    // Asserts rather than expects: the rest of the test has meaning only if the pop-up is caught
    // partly open, here after 9 frames, or 0.15 s.
    ASSERT_GT(reached, 0.2f);
    ASSERT_LT(reached, 1.0f);

    // Starts false, so the later check also fails if the callback is not run. It records that the
    // object is still active when the callback fires, which means hiding comes after it.
    bool activeInCallback = false;
    int calls = 0;
    popUp->Disable([&] {
        ++calls;
        activeInCallback = go->activeSelf();
    });
    Run(1);
    EXPECT_LT(Scale(popUp), reached + 0.05f);  // no more opening
    // Together with the frame above this makes 31 since Disable: half a second of closing and one
    // frame to spare.
    Run(30);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(activeInCallback);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FLOAT_EQ(Scale(popUp), 0.0f);

    // Shown again: it opens from nothing to full size.
    go->SetActive(true);
    // The close left the scale at 0 and activation must start from there too. 31 frames later the
    // opening has reached full size.
    EXPECT_FLOAT_EQ(Scale(popUp), 0.0f);
    Run(31);
    EXPECT_NEAR(Scale(popUp), 1.0f, 1e-4f);
}

TEST_F(UIAnimations, PopUpClosedAgainWhileClosingRunsBothCallbacksInOrderOnceGone) {
    GameObject* go = Element("PopUp")->gameObject();
    auto* popUp = go->AddComponent<PopUpAnimation>();
    Run(31);
    std::vector<std::string> calls;
    popUp->Disable([&] { calls.push_back("first"); });
    // 15 frames are 0.25 s of the half-second close.
    Run(15);  // half way
    popUp->Disable([&] { calls.push_back("second"); });
    // 35 frames have now passed since the first close but 20 since the second. A timer still
    // counting from the first would have ended at about frame 30 and filled the list.
    Run(20);
    EXPECT_TRUE(calls.empty()) << "the second close starts the half second again";
    EXPECT_TRUE(go->activeSelf());
    // 32 frames since the second close, so it has ended. Both callbacks are kept through the
    // restart and run in the order they were given.
    Run(12);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(go->activeSelf());

    // Shown again while closing: the close and what waited for it are dropped.
    go->SetActive(true);
    Run(31);
    popUp->Disable([&] { calls.push_back("dropped"); });
    Run(10);
    popUp->Show();
    // The close had 20 of its 30 frames left when Show was called, so 40 more would have exposed a
    // close that was still pending. The list keeps its two earlier entries.
    Run(40);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_NEAR(Scale(popUp), 1.0f, 1e-4f);
}

// The first part lets a shake play out, the second hides the element in the middle of one.
TEST_F(UIAnimations, ShakeEndsWhereItStartedAndRestsWhenHidden) {
    RectTransform* r = Element("Marker");
    GameObject* go = r->gameObject();
    go->SetActive(false);
    go->AddComponent<LeftRightAnimation>();
    go->SetActive(true);
    Vec3 start = go->transform()->position();
    // Frame 3 is to the left of the start, and by frame 13, about 0.22 s in, the element is back
    // where it began.
    Run(3);
    EXPECT_LT(go->transform()->position().x, start.x);
    Run(10);
    EXPECT_NEAR(go->transform()->position().x, start.x, 1e-4f);

    // Switching off and on starts a new shake. Hiding it after 4 frames must put the element back
    // at its anchored rest position, with no further frame to do so.
    go->SetActive(false);
    go->SetActive(true);
    Run(4);
    go->SetActive(false);
    EXPECT_EQ(r->anchoredPosition(), Vec2(0.0f));
}

TEST_F(UIAnimations, JumpUpRisesFromHidingToRestingHeight) {
    GameObject* go = world.CreateObject("Marker");
    go->SetActive(false);
    auto* jump = go->AddComponent<JumpUpAnimation>();
    // Set while the object is inactive, because activation places it at hidingYPos at once. The
    // rise is 3 - (-2) = 5 units at speed 10, so 0.5 s or 30 frames, and 31 leave one spare.
    jump->hidingYPos = -2;
    jump->originalYPos = 3;
    jump->speed = 10;  // 5 units: half a second
    go->SetActive(true);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, -2.0f);
    Run(31);
    EXPECT_NEAR(go->transform()->localPosition().y, 3.0f, 1e-4f);
}

TEST_F(UIAnimations, FlashFadesToItsTargetHidesAndStartsOverFromWhite) {
    GameObject* go = world.CreateObject("Flash");
    go->SetActive(false);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->material = std::make_shared<Material>("flash", ShaderKind::Transparent);
    auto* flash = go->AddComponent<Flash>();
    // 0.5 s is 30 frames: the first Run stops a third of the way through, and the second brings
    // the total to 35, past the end.
    flash->duration = 0.5f;
    go->SetActive(true);
    EXPECT_EQ(renderer->material->color, Colors::WHITE);
    Run(10);
    float midway = renderer->material->color.a;
    EXPECT_LT(midway, 0.75f);  // fast at first
    EXPECT_GT(midway, 0.0f);
    Run(25);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_NEAR(renderer->material->color.a, 0.0f, 1e-6f);

    // The finished fade left the alpha at about 0, so activation has to write the full colour back
    // before any frame runs.
    go->SetActive(true);
    EXPECT_EQ(renderer->material->color, Colors::WHITE);
    EXPECT_TRUE(go->activeSelf());
}

namespace {
// The character's name tag with its parts, and a level-up text under it.
struct NameTag : UIAnimations {
    FloatingNameText* tag = nullptr;
    Player* player = nullptr;
    void SetUp() override {
        UIAnimations::SetUp();
        player = world.CreateObject("Player")->AddComponent<Player>();
        GameObject* root = world.CreateObject("NameTag");
        root->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
        tag = root->AddComponent<FloatingNameText>();
        auto part = [&](const char* name) { return world.CreateObject(name, root->transform()); };
        tag->expFillGO = part("ExpBar");
        tag->expFillAmt = part("ExpFill")->AddComponent<Image>();
        tag->levelText = part("Level")->AddComponent<Text>();
        tag->carryCapText = part("Carry")->AddComponent<Text>();
        tag->carryFullTextGO = part("Full");
        GameObject* rising = part("LevelUp");
        // Switched off before the component is added, so the rise does not start during setup but
        // waits for LevelUp.
        rising->SetActive(false);
        tag->levelUpText = rising->AddComponent<LevelUpTextAnimation>();
        // Runs after all the parts above are assigned.
        tag->Initialize();
        Step();
    }
    // Reads the part's own flag, so a hidden parent would not make it false.
    bool Shown(const Component* c) const { return c->gameObject()->activeSelf(); }
};
}  // namespace

TEST_F(NameTag, ShowsTheCountUntilTheBagIsFullThenTheNotice) {
    tag->OnNewSave();
    EXPECT_EQ(tag->levelText->text, "1");
    EXPECT_EQ(tag->carryCapText->text, "0/30");

    // The arguments are level, amount carried, capacity and experience as a fraction of the bar.
    tag->UpdateFloatingNameText(2, 29, 33, 0.4f);
    EXPECT_EQ(tag->levelText->text, "2");
    EXPECT_EQ(tag->carryCapText->text, "29/33");
    EXPECT_TRUE(Shown(tag->carryCapText));
    EXPECT_FALSE(tag->carryFullTextGO->activeSelf());
    EXPECT_FLOAT_EQ(tag->expFillAmt->fillAmount, 0.4f);

    // The second pass starts with the notice already up and the count already hidden, so it shows
    // that repeating a full-bag update does not switch them back.
    for (int mined = 0; mined < 2; ++mined) {
        tag->UpdateFloatingNameText(2, 33, 33, 0.5f);
        EXPECT_FALSE(Shown(tag->carryCapText));
        EXPECT_TRUE(tag->carryFullTextGO->activeSelf());
    }
}

TEST_F(NameTag, LoadShowsTheSavedLevelAnEmptyBagAndTheExperience) {
    // The level comes from the save data, but the capacity and the experience come from the
    // player: 15 of 60 fills the bar to 0.25.
    player->maxCarryCapacity = 36;
    player->collectedExp = 15;
    player->expToLevel = 60;
    PlayerSaveData saved;
    saved.playerLevel = 3;
    tag->OnLoad(saved);
    EXPECT_EQ(tag->levelText->text, "3");
    EXPECT_EQ(tag->carryCapText->text, "0/36");
    EXPECT_FLOAT_EQ(tag->expFillAmt->fillAmount, 0.25f);
}

TEST_F(NameTag, LevelUpHidesTheTagWhileTheTextRises) {
    GameObject* rising = tag->levelUpText->gameObject();
    tag->LevelUp();
    EXPECT_TRUE(rising->activeSelf());
    EXPECT_FALSE(tag->expFillGO->activeSelf());
    EXPECT_FALSE(Shown(tag->carryCapText));
    EXPECT_FALSE(tag->carryFullTextGO->activeSelf());
    // Taken before any frame runs, so it is the height at which the rise begins.
    float startY = rising->transform()->position().y;
    Run(30);
    EXPECT_TRUE(rising->activeSelf());
    EXPECT_FALSE(tag->expFillGO->activeSelf());
    // A second level-up in the middle starts the rise over.
    tag->LevelUp();
    EXPECT_FLOAT_EQ(rising->transform()->position().y, startY);
    // Counted from the second LevelUp: one second of rise and one frame over.
    Run(61);
    EXPECT_FALSE(rising->activeSelf());
    // Measured from the first start, so the height gained before the restart must not be added to
    // the end point.
    EXPECT_NEAR(rising->transform()->position().y, startY + LevelUpTextAnimation::RISE, 1e-4f);
    // The end of the rise brings the tag back.
    EXPECT_TRUE(tag->expFillGO->activeSelf());
    EXPECT_TRUE(Shown(tag->carryCapText));
}

TEST_F(NameTag, FollowsItsTargetAndFacesAwayFromTheCamera) {
    GameObject* character = world.CreateObject("Character");
    character->transform()->SetPosition(Vec3(4, 0, 2));
    tag->target = character;
    Step();
    Step();  // it turns before it moves, so it faces from its new place one frame later
    EXPECT_NEAR(glm::distance(tag->transform()->position(), Vec3(4, 0, 2)), 0.0f, 1e-5f);
    // No game manager: it looks away from the origin.
    Vec3 away = glm::normalize(Vec3(4, 0, 2));
    // Both vectors have length 1, so a dot product of 1 means the same direction, about (0.89, 0,
    // 0.45).
    EXPECT_NEAR(glm::dot(tag->transform()->forward(), away), 1.0f, 1e-4f);

    // The tag's target is not reset by the test, so the tag has to cope with its target being
    // destroyed and stay at the last place it followed to.
    world.Destroy(character);
    Step();
    Step();
    EXPECT_NEAR(glm::distance(tag->transform()->position(), Vec3(4, 0, 2)), 0.0f, 1e-5f);
}
