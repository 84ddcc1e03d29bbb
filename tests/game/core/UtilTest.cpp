/*
 * Drives the small helpers of the game inside throwaway worlds and checks what they leave behind:
 * delayed actions, shuffles, height setters, panel animations and saturating sums. Time moves only
 * through Step and Run at 1/60 s, so waits and animations can be pinned to a frame. Two fixtures
 * hold the shared state: one has a host object that coroutines run on, the other a transform whose
 * scale is watched frame by frame. The remaining tests build what they need on the spot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/Amounts.h"
#include "game/core/Util.h"

using namespace bf;
using namespace bf::game;

namespace {
constexpr float DT = 1.0f / 60;

// StartCoroutine is called on a component, so this empty one gives the coroutines an object whose
// deactivation can stop them.
struct Host : Component {};

struct UtilScene : ::testing::Test {
    World world{7};
    Host* host = nullptr;
    void SetUp() override {
        host = world.CreateObject("host")->AddComponent<Host>();
        // One frame passes before the test body, so the coroutines start on a host that has been
        // through a step.
        world.Step(DT);
    }
};
}  // namespace

// A wait of 0.65 s is 0.65 * 60 = 39 frames. Waits of zero and of one frame both end one frame
// later, as the wait is not over within the starting call.
TEST_F(UtilScene, QuickIEnumeratorRunsBeforeAtOnceAndAfterWhenTheWaitEnds) {
    struct Case {
        float wait;
        uint64_t framesLater;
    } cases[] = {{0.0f, 1}, {DT, 1}, {0.65f, 39}, {1.0f, 60}};
    for (auto c : cases) {
        uint64_t start = world.frameCount();
        uint64_t preFrame = 0, postFrame = 0;
        // The lambdas hold references to this pass's locals, so the routine has to end before the
        // pass does. The run below goes half a second past the wait for that, and a late finish
        // shows up as a wrong frame number.
        host->StartCoroutine(Util::QuickIEnumerator(
            c.wait, [&] { preFrame = world.frameCount(); }, [&] { postFrame = world.frameCount(); }));
        // The first action has run before any step, so it happens inside StartCoroutine itself.
        EXPECT_EQ(preFrame, start) << c.wait;
        world.Run(c.wait + 0.5f, DT);
        EXPECT_EQ(postFrame, start + c.framesLater) << c.wait;
    }
}

TEST_F(UtilScene, QuickIEnumeratorWithoutActionsJustWaits) {
    RoutineHandle h = host->StartCoroutine(Util::QuickIEnumerator(0.5f, nullptr, nullptr));
    // Stopping one frame short of the wait shows that the routine is still alive at 29 frames and
    // gone at 30.
    world.Run(0.5f - DT, DT);
    EXPECT_TRUE(world.IsRoutineRunning(h));
    world.Step(DT);
    EXPECT_FALSE(world.IsRoutineRunning(h));
}

TEST_F(UtilScene, QuickIEnumeratorStopsWithItsObject) {
    bool after = false;
    host->StartCoroutine(Util::QuickIEnumerator(0.2f, nullptr, [&] { after = true; }));
    host->gameObject()->SetActive(false);
    // A full second is well past the 0.2 s wait, so the action would have fired by now had the
    // routine outlived its object's deactivation.
    world.Run(1.0f, DT);
    EXPECT_FALSE(after);
}

TEST_F(UtilScene, ShuffleKeepsTheItemsAndLeavesShortListsAlone) {
    std::vector<int> empty;
    Util::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<std::string> one{"only"};
    Util::Shuffle(one);
    EXPECT_EQ(one, std::vector<std::string>{"only"});

    std::vector<int> items(50);
    for (int i = 0; i < 50; ++i) items[static_cast<size_t>(i)] = i;
    std::vector<int> shuffled = items;
    Util::Shuffle(shuffled);
    // The fixture's fixed seed makes this order repeatable, so the inequality cannot fail by
    // chance from run to run.
    EXPECT_NE(shuffled, items);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), items.begin()));
}

TEST(Util, ShuffleRepeatsUnderTheSameSeed) {
    auto run = [](uint64_t seed) {
        // The world is not passed to Shuffle; creating it with a seed is enough to fix the order.
        // Shuffle therefore draws from a random source that the world's constructor resets.
        World w(seed);
        std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
        Util::Shuffle(v);
        return v;
    };
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
}

TEST(Util, SwapExchangesTwoItems) {
    std::vector<int> v{1, 2, 3};
    Util::Swap(v, 0, 2);
    EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
    // Swapping an index with itself must leave the item intact.
    Util::Swap(v, 1, 1);
    EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
}

TEST(Util, SetYPosKeepsXAndZInItsOwnSpace) {
    World w;
    auto* parent = w.CreateObject("parent");
    parent->transform()->SetPosition(Vec3(0, 10, 0));
    auto* child = w.CreateObject("child", parent->transform());
    child->transform()->SetLocalPosition(Vec3(1, 2, 3));

    // With the parent at 10, a world height of 4 puts the child at local -6. Below, a local height
    // of 5 gives 10 + 5 = 15 in the world.
    Util::SetYPos(child->transform(), 4.0f);
    EXPECT_NEAR(child->transform()->position().y, 4.0f, 1e-5f);
    EXPECT_NEAR(child->transform()->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(child->transform()->localPosition().z, 3.0f, 1e-5f);

    Util::SetLocalYPos(child->transform(), 5.0f);
    EXPECT_EQ(child->transform()->localPosition(), Vec3(1, 5, 3));
    EXPECT_NEAR(child->transform()->position().y, 15.0f, 1e-5f);
}

namespace {
struct Panel : ::testing::Test {
    World world;
    Transform* rect = nullptr;
    void SetUp() override {
        rect = world.CreateObject("panel")->transform();
        world.Step(DT);
    }
    // Steps `frames` frames and returns the largest and smallest uniform scale seen.
    std::pair<float, float> Play(int frames) {
        // The range includes the scale before the first step. Reading x alone is enough while the
        // animation scales the axes uniformly.
        float hi = rect->localScale().x, lo = hi;
        for (int i = 0; i < frames; ++i) {
            world.Step(DT);
            hi = std::max(hi, rect->localScale().x);
            lo = std::min(lo, rect->localScale().x);
        }
        return {hi, lo};
    }
};
}  // namespace

// The last argument is called a speed but works as a duration in seconds: 1.0 takes 60 frames, and
// the default length takes 30.
TEST_F(Panel, OpeningGrowsFromZeroOvershootsAndSettlesAtOne) {
    struct Case {
        float speed;
        int frames;
    } cases[] = {{Util::PANEL_ANIMATION_SECONDS, 30}, {1.0f, 60}};
    for (auto c : cases) {
        int done = 0;
        // An odd starting scale shows that opening sets zero itself and does not grow from
        // wherever the panel was.
        rect->SetLocalScale(Vec3(0.7f));
        Util::DoOpenPanelAnimation(
            rect, [&] { ++done; }, c.speed);
        EXPECT_EQ(rect->localScale(), Vec3(0.0f)) << "starts from nothing at once";
        // One frame short of the end, so the next step pins the callback to the exact last frame.
        auto [hi, lo] = Play(c.frames - 1);
        EXPECT_EQ(done, 0) << c.speed;
        EXPECT_GT(hi, 1.05f) << "out-back swings past full size";
        EXPECT_GE(lo, 0.0f);
        Play(1);
        EXPECT_EQ(done, 1) << c.speed;
        EXPECT_EQ(rect->localScale(), Vec3(1.0f));
        // Running on for another half second catches a callback that would fire twice.
        Play(30);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(Panel, ClosingPullsBackShrinksThenResetsBeforeTheCallback) {
    // The scale is never negative here, so -1 marks a callback that has not run yet.
    Vec3 scaleInCallback(-1.0f);
    Util::DOClosePanelAnimation(rect, [&] { scaleInCallback = rect->localScale(); });
    auto [hi, lo] = Play(29);
    EXPECT_GT(hi, 1.05f) << "in-back grows a little before shrinking";
    EXPECT_LT(lo, 0.2f);
    EXPECT_EQ(scaleInCallback, Vec3(-1.0f));
    Play(1);
    EXPECT_EQ(scaleInCallback, Vec3(1.0f)) << "full size again when the caller hides it";
    EXPECT_EQ(rect->localScale(), Vec3(1.0f));
}

TEST_F(Panel, ReopeningWhileClosingStartsFromZeroAndTheOldCloseNeverHides) {
    bool hidden = false, opened = false;
    Util::DOClosePanelAnimation(rect, [&] { hidden = true; });
    // 12 of the close's 30 frames, so the new animation has to replace one in flight. The 60
    // frames that follow pass both ends, and a surviving close would have set the flag by then.
    Play(12);
    EXPECT_NE(rect->localScale(), Vec3(1.0f));
    Util::DoOpenPanelAnimation(rect, [&] { opened = true; });
    EXPECT_EQ(rect->localScale(), Vec3(0.0f));
    Play(60);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(hidden);
    EXPECT_EQ(rect->localScale(), Vec3(1.0f));
}

// A finished close leaves the scale at 1, so opening must drop it to zero at once or the panel
// would flash at full size.
TEST_F(Panel, ClosingThenOpeningAgainStartsFromZero) {
    bool hidden = false;
    Util::DOClosePanelAnimation(rect, [&] { hidden = true; });
    Play(30);
    ASSERT_TRUE(hidden);
    Util::DoOpenPanelAnimation(rect);
    EXPECT_EQ(rect->localScale(), Vec3(0.0f));
    Play(1);
    EXPECT_GT(rect->localScale().x, 0.0f);
    EXPECT_LT(rect->localScale().x, 0.5f);
}

TEST_F(UtilScene, ShorthandsActOnTheirObjectAndIgnoreMissingOnes) {
    auto* image = world.CreateObject("image")->AddComponent<Image>();
    image->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    Util::ChangeIMGAlpha(image, 0.25f);
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);
    EXPECT_FLOAT_EQ(image->color.g, 0.4f);
    EXPECT_FLOAT_EQ(image->color.b, 0.6f);
    EXPECT_FLOAT_EQ(image->color.a, 0.25f);

    Util::SetActive(image, false);
    EXPECT_FALSE(image->gameObject()->activeSelf());
    Util::SetActive(image, true);
    EXPECT_TRUE(image->gameObject()->activeSelf());

    auto* line = world.CreateObject("line")->AddComponent<LineRenderer>();
    line->SetPositionCount(5);
    Util::ResetPosition(line);
    EXPECT_EQ(line->positionCount(), 0);

    GameObject* player = world.CreateObject("player");
    player->tag = "Player";
    Collision hit;
    // A collision without an object matches no tag.
    EXPECT_FALSE(Util::CompareTag(hit, "Player"));
    hit.gameObject = player;
    EXPECT_TRUE(Util::CompareTag(hit, "Player"));
    EXPECT_FALSE(Util::CompareTag(hit, "Collector"));

    // These calls have no expectation: returning without a crash is the check.
    Util::ChangeIMGAlpha(nullptr, 0.5f);
    Util::SetActive(static_cast<Image*>(nullptr), false);
    Util::ResetPosition(nullptr);
}

TEST(Amounts, SumsAndFloatFormulasStayInsideTheThirtyTwoBitRange) {
    // 2147483600 + 100 is 53 above the largest 32-bit value, so the sum stops there and does not
    // wrap to a negative.
    EXPECT_EQ(Amounts::SaturatingAdd(2147483600, 100), 2147483647);
    EXPECT_EQ(Amounts::SaturatingAdd(2147483647, 1), 2147483647);
    // The lowest value is written as a subtraction because 2147483648 does not fit a 32-bit int
    // literal before the minus is applied.
    EXPECT_EQ(Amounts::SaturatingAdd(-2147483600, -100), -2147483647 - 1);
    EXPECT_EQ(Amounts::SaturatingAdd(5, -7), -2);
    EXPECT_EQ(Amounts::SaturatingAdd(300, 25), 325);
    // Truncated toward zero, rounded half to even, held inside the range.
    EXPECT_EQ(Amounts::Truncated(172.8f), 172);
    EXPECT_EQ(Amounts::Truncated(-2.7f), -2);
    EXPECT_EQ(Amounts::Truncated(3.0e9f), 2147483647);
    EXPECT_EQ(Amounts::Truncated(-3.0e9f), -2147483647 - 1);
    EXPECT_EQ(Amounts::Rounded(27.5f), 28);
    EXPECT_EQ(Amounts::Rounded(16.5f), 16);
    EXPECT_EQ(Amounts::Rounded(1.0e10f), 2147483647);
}
