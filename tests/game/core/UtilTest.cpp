#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/core/Util.h"

using namespace bf;
using namespace bf::game;

namespace {
constexpr float DT = 1.0f / 60;

struct Host : Component {};

struct UtilScene : ::testing::Test {
    World world{7};
    Host* host = nullptr;
    void SetUp() override {
        host = world.CreateObject("host")->AddComponent<Host>();
        world.Step(DT);
    }
};
}  // namespace

TEST_F(UtilScene, QuickIEnumeratorRunsBeforeAtOnceAndAfterWhenTheWaitEnds) {
    struct Case {
        float wait;
        uint64_t framesLater;
    } cases[] = {{0.0f, 1}, {DT, 1}, {0.65f, 39}, {1.0f, 60}};
    for (auto c : cases) {
        uint64_t start = world.frameCount();
        uint64_t preFrame = 0, postFrame = 0;
        host->StartCoroutine(Util::QuickIEnumerator(
            c.wait, [&] { preFrame = world.frameCount(); }, [&] { postFrame = world.frameCount(); }));
        EXPECT_EQ(preFrame, start) << c.wait;
        world.Run(c.wait + 0.5f, DT);
        EXPECT_EQ(postFrame, start + c.framesLater) << c.wait;
    }
}

TEST_F(UtilScene, QuickIEnumeratorWithoutActionsJustWaits) {
    RoutineHandle h = host->StartCoroutine(Util::QuickIEnumerator(0.5f, nullptr, nullptr));
    world.Run(0.5f - DT, DT);
    EXPECT_TRUE(world.IsRoutineRunning(h));
    world.Step(DT);
    EXPECT_FALSE(world.IsRoutineRunning(h));
}

TEST_F(UtilScene, QuickIEnumeratorStopsWithItsObject) {
    bool after = false;
    host->StartCoroutine(Util::QuickIEnumerator(0.2f, nullptr, [&] { after = true; }));
    host->gameObject()->SetActive(false);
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
    EXPECT_NE(shuffled, items);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), items.begin()));
}

TEST(Util, ShuffleRepeatsUnderTheSameSeed) {
    auto run = [](uint64_t seed) {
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
    Util::Swap(v, 1, 1);
    EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
}

TEST(Util, SetYPosKeepsXAndZInItsOwnSpace) {
    World w;
    auto* parent = w.CreateObject("parent");
    parent->transform()->SetPosition(Vec3(0, 10, 0));
    auto* child = w.CreateObject("child", parent->transform());
    child->transform()->SetLocalPosition(Vec3(1, 2, 3));

    Util::SetYPos(child->transform(), 4.0f);
    EXPECT_NEAR(child->transform()->position().y, 4.0f, 1e-5f);
    EXPECT_NEAR(child->transform()->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(child->transform()->localPosition().z, 3.0f, 1e-5f);

    Util::SetLocalYPos(child->transform(), 5.0f);
    EXPECT_EQ(child->transform()->localPosition(), Vec3(1, 5, 3));
    EXPECT_NEAR(child->transform()->position().y, 15.0f, 1e-5f);
}
