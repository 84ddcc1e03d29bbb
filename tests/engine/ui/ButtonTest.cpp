/*
 * Sends pointer events to a button on a 400 x 300 screen and checks which presses count as clicks.
 * The fixture puts an image, a button and a recorder on one object: clicks counts what onClick
 * reports, while the recorder keeps what the pointer handlers hear, and the two can differ. Tests
 * send Down, Move and Up singly where something happens in between, and use Tap for a whole press.
 * Graphics added later get a Step before they are tapped.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "tests/engine/ui/UiFixture.h"

using namespace bf;
using bf::test::UiFixture;

namespace {

// Records what a pointer handler beside the button hears (a press animation, for example).
struct PressRecorder : Component, PointerHandler {
    std::vector<std::string> heard;
    void OnPointerDown(const PointerEventData&) override { heard.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { heard.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { heard.push_back("click"); }
};

class ButtonFixture : public UiFixture {
  protected:
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    PressRecorder* recorder = nullptr;
    int clicks = 0;
    // The button covers x 100..200, y 100..150 in screen pixels from the top.
    const Vec2 ON{150, 125}, OFF{300, 250};

    void SetUp() override {
        SetScreen(400, 300);
        canvas = MakeCanvas();
        // The button hangs from the top left corner and y grows upwards here, so -100 puts its top
        // edge 100 pixels below the top of the screen.
        RectTransform* r =
            MakeRect("Ok", canvas->transform(), Vec2(0, 1), Vec2(100, -100), Vec2(100, 50), Vec2(0, 1));
        r->gameObject()->AddComponent<Image>();
        button = r->gameObject()->AddComponent<Button>();
        recorder = r->gameObject()->AddComponent<PressRecorder>();
        button->onClick.AddListener([this] { ++clicks; });
        Step();
    }
};

}  // namespace

TEST_F(ButtonFixture, PressAndReleaseOverItClicksOnce) {
    Pointer(PointerEventType::Down, ON);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(clicks, 0);
    // The release at (170, 130) is still within 100..200 by 100..150. It need not hit the spot
    // that was pressed.
    Pointer(PointerEventType::Up, ON + Vec2(20, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_FALSE(button->isPressed());
}

TEST_F(ButtonFixture, ReleasingElsewhereDoesNotClick) {
    Pointer(PointerEventType::Down, ON);
    Pointer(PointerEventType::Move, OFF);
    Pointer(PointerEventType::Up, OFF);
    EXPECT_EQ(clicks, 0);
    // The pressed object still hears the release although the pointer has left it, and only the
    // click is missing.
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ButtonFixture, PressingBesideItReachesNothing) {
    Tap(OFF);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(recorder->heard.empty());
}

TEST_F(ButtonFixture, NotInteractableButtonDoesNotClickButItsHandlersHearThePress) {
    button->interactable = false;
    Tap(ON);
    // Calling Click in code is refused as well, so the zero below covers both ways of clicking.
    button->Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(button->GetComponent<Image>()->tint, button->disabledColor);
}

TEST_F(ButtonFixture, ALabelOnTheButtonPassesThePressUp) {
    // Centred on the button, the label covers ON and is hit first. The press must then pass to its
    // parent.
    RectTransform* label = MakeRect("Label", button->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(40, 20));
    label->gameObject()->AddComponent<Image>();  // a child graphic that takes presses
    Step();
    Tap(ON);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, APanelOnTopBlocksIt) {
    Canvas* popup = MakeCanvas("Popup", 5);
    // As large as the screen, so it covers ON.
    MakeRect("Backdrop", popup->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(400, 300))
        ->gameObject()
        ->AddComponent<Image>();
    Step();
    Tap(ON);
    EXPECT_EQ(clicks, 0);
    // Backdrops that let presses through do not block.
    popup->GetComponentInChildren<Image>()->raycastTarget = false;
    Tap(ON);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, HiddenOrDisabledBetweenPressAndReleaseDoesNotClick) {
    Pointer(PointerEventType::Down, ON);
    // The release comes while the button is hidden. Showing it again afterwards must not bring
    // back the pressed state.
    button->gameObject()->SetActive(false);
    Pointer(PointerEventType::Up, ON);
    button->gameObject()->SetActive(true);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(ButtonFixture, AClickThatDestroysTheButtonIsSafe) {
    // Destroys the button while its own click is still being delivered.
    button->onClick.AddListener([this] { world.Destroy(button->gameObject()); });
    Tap(ON);
    // Lets the destruction finish, so the second tap finds no button and the count stays at one.
    Step();
    Tap(ON);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, DestroyedWhilePressedIsSafe) {
    Pointer(PointerEventType::Down, ON);
    world.Destroy(button->gameObject());
    // The button is gone before the release, while the pointer is still down on it.
    Step();
    Pointer(PointerEventType::Up, ON);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonFixture, NonInteractableCanvasLetsPressesThrough) {
    canvas->interactable = false;
    Tap(ON);
    EXPECT_EQ(clicks, 0);
    // The canvas does not just ignore the click: the point no longer counts as being over the UI
    // at all.
    EXPECT_FALSE(UISystem::Of(world).IsPointerOverUI(ON));
}
