/*
 * Feeds pointer events, keys and raw SDL events to an on-screen joystick and checks the axes it
 * reports. The fixture builds a fresh canvas, joystick and button for each test, and the device
 * tests put a Window in front so that the same gestures start as SDL events. Results are read
 * straight after the Pointer helper, while events queued through PushPointer or HandleEvent are
 * followed by a Step first. Screen y grows downward and the stick's vertical axis grows upward, so
 * the sign flips between them. Below full deflection an axis is the pixel offset from the press
 * point divided by 75.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "support/CaseNames.h"
#include "tests/engine/ui/UiFixture.h"

using namespace bf;
using bf::test::UiFixture;

namespace {

// A 540 x 1170 phone screen, a canvas at half scale (1080 x 2340 units), a full-screen
// joystick with a 300-unit ring (150 units of travel = 75 pixels), and a button at the top.
class JoystickFixture : public UiFixture {
  protected:
    FloatingJoystick* stick = nullptr;
    Button* button = nullptr;
    int clicks = 0;

    // Builds the scene in dependency order: the ring and knob must exist before the stick can
    // point at them, and the closing Step runs a frame so that the layout is in place before a
    // test presses anything.
    void SetUp() override {
        SetScreen(540, 1170);
        Canvas* canvas = MakeCanvas();
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->referenceResolution = Vec2(1080, 1920);
        // Matching by width alone gives a scale of 540 / 1080 = 0.5, so the canvas is 1170 / 0.5 =
        // 2340 units high and the reference height of 1920 has no influence.
        scaler->matchWidthOrHeight = 0;
        RectTransform* area = MakeRect("Joystick", canvas->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
        area->Stretch();
        stick = area->gameObject()->AddComponent<FloatingJoystick>();
        RectTransform* ring = MakeRect("Ring", area->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(300, 300));
        // The ring and knob are drawn but must not catch presses, which belong to the full-screen
        // area that carries the stick.
        ring->gameObject()->AddComponent<Image>()->raycastTarget = false;
        RectTransform* knob = MakeRect("Knob", ring->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(100, 100));
        knob->gameObject()->AddComponent<Image>()->raycastTarget = false;
        stick->background = ring;
        stick->handle = knob;
        // Anchored 100 units below the top edge, which is pixel y 50 at half scale. The stick's
        // area covers this spot too, so a press here tests which of the two gets it.
        RectTransform* b =
            MakeRect("Settings", canvas->transform(), Vec2(0.5f, 1.0f), Vec2(0, -100), Vec2(200, 100));
        b->gameObject()->AddComponent<Image>();
        button = b->gameObject()->AddComponent<Button>();
        // The listener writes to the fixture through this, so the count covers the whole test and
        // starts at zero for the next one.
        button->onClick.AddListener([this] { ++clicks; });
        Step();
    }
};

// One drag: where the finger goes down, where it moves to, and the axes expected there. The
// expected y is positive for a move towards the top of the screen.
struct DragCase {
    const char* what;
    Vec2 press, drag;  // screen pixels
    Vec2 expect;
};
// GoogleTest finds this by argument lookup and prints the description instead of raw bytes when a
// case fails.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.what;
}

// Offsets are divided by the 75 pixels of travel: 37.5 right gives 0.5, and 30 left with 30 down
// gives (-0.4, -0.4). The long drag moves (300, 400) pixels, a length of 500, so it is cut to the
// unit circle as (300 / 500, -400 / 500) = (0.6, -0.8), keeping its direction.
const DragCase DRAG_CASES[] = {
    {"right by half the travel", {270, 700}, {307.5f, 700}, {0.5f, 0}},
    {"up on the screen is up on the stick", {100, 900}, {100, 825}, {0, 1}},
    {"down and left", {400, 400}, {370, 430}, {-0.4f, -0.4f}},
    {"past the ring stays on the unit circle", {270, 600}, {570, 1000}, {0.6f, -0.8f}},
    {"held still reads zero", {50, 1100}, {50, 1100}, {0, 0}},
};

}  // namespace

class JoystickDrag : public JoystickFixture, public testing::WithParamInterface<DragCase> {};

// Walks one case through press, move and release, checking the visible ring and knob as well as
// the axes, since both must agree with the finger.
TEST_P(JoystickDrag, AxesFollowTheDragFromThePressPoint) {
    const DragCase& c = GetParam();
    Pointer(PointerEventType::Down, c.press);
    EXPECT_TRUE(stick->isHeld());
    EXPECT_TRUE(stick->background->gameObject()->activeSelf());
    // The ring appears where the finger went down.
    Vec2 ringOnScreen = UISystem::CanvasFrameToScreen(Vec2(stick->background->transform()->position()));
    EXPECT_NEAR(ringOnScreen.x, c.press.x, 1e-3f);
    EXPECT_NEAR(ringOnScreen.y, c.press.y, 1e-3f);
    Pointer(PointerEventType::Move, c.drag);
    EXPECT_NEAR(stick->Horizontal(), c.expect.x, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), c.expect.y, 1e-4f);
    // The small allowance covers rounding when a long drag is scaled back to length 1.
    EXPECT_LE(glm::length(stick->Direction()), 1.0f + 1e-5f);
    // The knob sits in canvas units, so full deflection is 150 here and not the 75 pixels the
    // finger travels.
    EXPECT_NEAR(stick->handle->anchoredPosition().x, c.expect.x * 150, 1e-2f);
    Pointer(PointerEventType::Up, c.drag);
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
    EXPECT_FALSE(stick->background->gameObject()->activeSelf());
}

// GoogleTest requires the names this generator returns to be unique within the suite, so two cases
// must not end up with the same name.
INSTANTIATE_TEST_SUITE_P(Drag, JoystickDrag, testing::ValuesIn(DRAG_CASES), bf::test::NameFromWhat{});

TEST_F(JoystickFixture, TouchesThatJumpAndLoseTheirReleaseStillRead) {
    // Touch screens send a press with no move before it, jumps between moves, and sometimes
    // a second press without the first release.
    Pointer(PointerEventType::Down, Vec2(200, 500));
    Pointer(PointerEventType::Move, Vec2(200, 500 - 75));
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f);
    // A second press without a release restarts the drag at the new point. Measured from the old
    // one at (200, 500), this position would read as a strong deflection instead of zero.
    Pointer(PointerEventType::Down, Vec2(400, 800));
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
    Pointer(PointerEventType::Move, Vec2(400 - 75, 800));
    EXPECT_NEAR(stick->Horizontal(), -1.0f, 1e-4f);
    // Several events in one frame: the last position counts.
    Input::Of(world).PushPointer(PointerEventType::Move, Vec2(400, 800 + 30));
    // Both moves wait in the queue until the Step. The first alone would give a vertical of -30 /
    // 75 = -0.4, while the second gives 37.5 / 75 = 0.5 across and nothing vertically.
    Input::Of(world).PushPointer(PointerEventType::Move, Vec2(400 + 37.5f, 800));
    Step();
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-4f);
}

TEST_F(JoystickFixture, PressesOnTheUIDoNotMoveTheStick) {
    Vec2 onButton(270, 50);
    Pointer(PointerEventType::Down, onButton);
    // The finger slides 300 pixels off the button onto free joystick area. The gesture still
    // belongs to the button it started on, so the stick stays idle, and a release out there is no
    // click.
    Pointer(PointerEventType::Move, onButton + Vec2(0, 300));
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
    Pointer(PointerEventType::Up, onButton + Vec2(0, 300));
    EXPECT_EQ(clicks, 0);
    // A press and release in place still click, so the abandoned gesture left the button usable.
    Tap(onButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(JoystickFixture, PausingHidesAndReleasesIt) {
    Pointer(PointerEventType::Down, Vec2(270, 700));
    Pointer(PointerEventType::Move, Vec2(350, 700));
    // Pausing acts at once, with no frame in between: the axes drop to zero and the ring hides
    // although the finger is still down.
    stick->SetPaused(true);
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
    EXPECT_FALSE(stick->background->gameObject()->activeSelf());
    Input::Of(world).PressKey(Key::W);
    Pointer(PointerEventType::Move, Vec2(270, 600));
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
    Pointer(PointerEventType::Up, Vec2(270, 600));
    // The earlier finger was lifted first, so this is a new press made during the pause, and it
    // must be refused too.
    Pointer(PointerEventType::Down, Vec2(270, 700));
    EXPECT_FALSE(stick->isHeld());
    stick->SetPaused(false);
    // Key state is kept up to date during the pause, so W counts again as soon as the pause ends,
    // without a new key press.
    EXPECT_EQ(stick->Direction(), Vec2(0, 1));  // the key still held
    Pointer(PointerEventType::Down, Vec2(270, 700));
    EXPECT_TRUE(stick->isHeld());
}

TEST_F(JoystickFixture, KeysDriveTheAxesWhenNoFingerIsOnIt) {
    Input& input = Input::Of(world);
    input.PressKey(Key::Right);
    input.PressKey(Key::Up);
    Step();
    // Two keys at right angles give (1, 1) cut to length 1, so each axis is 1 / sqrt(2) and
    // diagonals are no stronger than straight moves.
    EXPECT_NEAR(stick->Horizontal(), 0.70710678f, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0.70710678f, 1e-5f);
    input.ReleaseKey(Key::Up);
    // Arrow and letter keys feed the same axis, so A works against the Right arrow that is still
    // down.
    input.PressKey(Key::A);
    Step();
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));  // left and right cancel
    input.ReleaseKey(Key::Right);
    Step();
    EXPECT_EQ(stick->Direction(), Vec2(-1, 0));
    // A finger on the stick takes over from the keys.
    Pointer(PointerEventType::Down, Vec2(270, 700));
    Pointer(PointerEventType::Move, Vec2(270, 700 + 75));
    // A is still held and would give (-1, 0) by itself. The finger, 75 pixels below its press
    // point, replaces that value and is not added to it.
    EXPECT_EQ(stick->Direction(), Vec2(0, -1));
}

TEST_F(JoystickFixture, AScriptedStickOverridesFingerAndKeys) {
    Input& input = Input::Of(world);
    input.PressKey(Key::D);
    Pointer(PointerEventType::Down, Vec2(270, 700));
    input.SetStick(Vec2(0.25f, -0.5f));
    Step();
    EXPECT_EQ(stick->Direction(), Vec2(0.25f, -0.5f));
    input.ClearStick();
    // D is still held, yet the result is zero: with the scripted value gone the finger is next in
    // line, and it rests exactly on its press point.
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
}

TEST_F(JoystickFixture, DeadZoneAndDisabling) {
    stick->deadZone = 0.2f;
    Pointer(PointerEventType::Down, Vec2(270, 700));
    // An offset of 7.5 / 75 = 0.1 lies inside the dead zone of 0.2 and reads as zero.
    Pointer(PointerEventType::Move, Vec2(270 + 7.5f, 700));
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
    Pointer(PointerEventType::Move, Vec2(270 + 30, 700));
    // Outside the dead zone the value is passed on unscaled: 30 / 75 stays 0.4, where stretching
    // the remaining range would give 0.25.
    EXPECT_NEAR(stick->Horizontal(), 0.4f, 1e-4f);
    stick->gameObject()->SetActive(false);
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
    stick->gameObject()->SetActive(true);
    // Disabling dropped the hold, and a move cannot bring it back. A new press is needed even
    // though the finger was not lifted.
    Pointer(PointerEventType::Move, Vec2(270 + 60, 700));
    EXPECT_FALSE(stick->isHeld());
}

namespace {

// The events the window hands on, as SDL delivers them (a window that is not open turns them
// into input the same way; its points are pixels, so mouse positions pass unchanged).
enum class Device { Mouse, Touch };
// Builds the SDL event for one pointer step. Mouse positions are cut to whole pixels, so cases
// meant for both devices should use whole numbers. Touches are divided by the screen size, which
// must be set beforehand. The default finger id keeps a press, its moves and its release on the
// same finger.
SDL_Event SdlPointer(Device device, PointerEventType type, Vec2 screen, SDL_FingerID finger = 7) {
    SDL_Event e{};
    if (device == Device::Mouse) {
        if (type == PointerEventType::Move) {
            e.type = SDL_MOUSEMOTION;
            e.motion.x = static_cast<Sint32>(screen.x);
            e.motion.y = static_cast<Sint32>(screen.y);
        } else {
            e.type = type == PointerEventType::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(screen.x);
            e.button.y = static_cast<Sint32>(screen.y);
        }
    } else {
        // Whatever is neither Down nor Up becomes a motion event.
        e.type = type == PointerEventType::Down ? SDL_FINGERDOWN
                 : type == PointerEventType::Up ? SDL_FINGERUP
                                                : SDL_FINGERMOTION;
        e.tfinger.fingerId = finger;
        // Touches come normalised to the window.
        e.tfinger.x = screen.x / static_cast<float>(Screen::width);
        e.tfinger.y = screen.y / static_cast<float>(Screen::height);
    }
    return e;
}

struct DeviceCase {
    const char* what;
    Device device;
};
void PrintTo(const DeviceCase& c, std::ostream* os) {
    *os << c.what;
}
const DeviceCase DEVICES[] = {{"mouse", Device::Mouse}, {"touch", Device::Touch}};

}  // namespace

class JoystickFromDevice : public JoystickFixture, public testing::WithParamInterface<DeviceCase> {
  protected:
    Window window;
    // Hands the event to the window without running a frame, so several can be sent before one
    // Step.
    void Send(PointerEventType type, Vec2 p, SDL_FingerID finger = 7) {
        window.HandleEvent(SdlPointer(GetParam().device, type, p, finger), world);
    }
    void Frame(PointerEventType type, Vec2 p) {
        Send(type, p);
        Step();
    }
};

TEST_P(JoystickFromDevice, DragGivesTheAxesAndReleaseGivesZero) {
    Frame(PointerEventType::Down, Vec2(270, 700));
    EXPECT_TRUE(stick->isHeld());
    Frame(PointerEventType::Move, Vec2(300, 660));  // 30 right, 40 up: 0.4, 0.533...
    // The tolerance is wider than in the direct tests because touch positions go through
    // normalised coordinates and pick up rounding.
    EXPECT_NEAR(stick->Horizontal(), 30.0f / 75.0f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 40.0f / 75.0f, 1e-3f);
    Frame(PointerEventType::Move, Vec2(270, 1000));  // far below: straight down, full
    EXPECT_NEAR(stick->Vertical(), -1.0f, 1e-4f);
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-4f);
    Frame(PointerEventType::Up, Vec2(270, 1000));
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
}

TEST_P(JoystickFromDevice, PressesReachTheUIFirst) {
    Frame(PointerEventType::Down, Vec2(270, 50));
    Frame(PointerEventType::Move, Vec2(270, 400));
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
    // The finger leaves the button and comes back before lifting. Since the release lands on the
    // button where the press began, this counts as one click.
    Frame(PointerEventType::Move, Vec2(260, 60));
    Frame(PointerEventType::Up, Vec2(260, 60));
    EXPECT_EQ(clicks, 1);
}

TEST_P(JoystickFromDevice, PausedItTakesNoPressAndLosingTheFocusLetsGo) {
    stick->SetPaused(true);
    Frame(PointerEventType::Down, Vec2(270, 700));
    Frame(PointerEventType::Move, Vec2(345, 700));
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
    // Ends the press made during the pause, so the next Down starts a fresh gesture.
    Frame(PointerEventType::Up, Vec2(345, 700));
    stick->SetPaused(false);
    Frame(PointerEventType::Down, Vec2(270, 700));
    Frame(PointerEventType::Move, Vec2(345, 700));
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-4f);
    // The release happens in another window and never arrives.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    window.HandleEvent(focus, world);
    Step();
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
    // The point is 100 pixels above the old press point and would read as full up if the hold had
    // survived the loss of focus.
    Frame(PointerEventType::Move, Vec2(270, 600));
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
}

INSTANTIATE_TEST_SUITE_P(Devices, JoystickFromDevice, testing::ValuesIn(DEVICES), bf::test::NameFromWhat{});

// Finger ids decide who steers: the first finger down keeps the stick until its own release,
// whatever another finger does meanwhile.
TEST_F(JoystickFixture, OnlyTheFirstFingerSteersAndOtherMouseButtonsDoNothing) {
    Window window;
    auto send = [&](Device d, PointerEventType t, Vec2 p, SDL_FingerID f = 1) {
        window.HandleEvent(SdlPointer(d, t, p, f), world);
    };
    send(Device::Touch, PointerEventType::Down, Vec2(270, 700), 1);
    send(Device::Touch, PointerEventType::Move, Vec2(270, 625), 1);
    Step();
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-3f);
    // A second finger comes and goes (a tap on the play field): the stick stays with the first.
    send(Device::Touch, PointerEventType::Down, Vec2(100, 200), 2);
    send(Device::Touch, PointerEventType::Move, Vec2(500, 200), 2);
    send(Device::Touch, PointerEventType::Up, Vec2(500, 200), 2);
    Step();
    EXPECT_TRUE(stick->isHeld());
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-3f);
    send(Device::Touch, PointerEventType::Up, Vec2(270, 625), 1);
    Step();
    EXPECT_FALSE(stick->isHeld());
    // The right mouse button and mouse events SDL makes up from touches are not the pointer.
    SDL_Event right = SdlPointer(Device::Mouse, PointerEventType::Down, Vec2(270, 700));
    right.button.button = SDL_BUTTON_RIGHT;
    window.HandleEvent(right, world);
    SDL_Event fromTouch = SdlPointer(Device::Mouse, PointerEventType::Down, Vec2(270, 700));
    // SDL marks mouse events it derives from touches with this id. Accepting them would feed one
    // touch in twice, once as a finger and once as a mouse.
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    window.HandleEvent(fromTouch, world);
    Step();
    EXPECT_FALSE(stick->isHeld());
}

TEST_F(JoystickFixture, KeysFromTheKeyboardDriveTheSameAxes) {
    Window window;
    // Sends a key change by scancode, which names the physical key position whatever the keyboard
    // layout.
    auto key = [&](SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        window.HandleEvent(e, world);
    };
    key(SDL_SCANCODE_W, true);
    key(SDL_SCANCODE_LEFT, true);
    Step();
    EXPECT_NEAR(stick->Horizontal(), -0.70710678f, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0.70710678f, 1e-5f);
    key(SDL_SCANCODE_W, false);
    key(SDL_SCANCODE_LEFT, false);
    key(SDL_SCANCODE_S, true);
    Step();
    EXPECT_EQ(stick->Direction(), Vec2(0, -1));
    stick->SetPaused(true);
    // S was not released, so the zero comes from the pause and not from the key state.
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
}
