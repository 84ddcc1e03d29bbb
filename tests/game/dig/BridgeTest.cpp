/*
 * Builds a bridge from hidden planks and checks the timing of its drop animation, its restart and
 * the instant load. The rig gives every plank a resting height of 0.2 and counts completed builds
 * in one counter, which tells a finished build from a cancelled one. Planks drop at intervals of a
 * tenth of a second, so the plank count sets when the callback comes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "game/dig/Bridge.h"

using namespace bf;
using namespace bf::game;

namespace {
struct BridgeRig {
    World w;
    Bridge* bridge = nullptr;
    int done = 0;
    explicit BridgeRig(int planks) {
        auto* go = w.CreateObject("Bridge");
        bridge = go->AddComponent<Bridge>();
        bridge->collidersGO = w.CreateObject("Colliders", go->transform());
        bridge->collidersGO->SetActive(false);
        for (int i = 0; i < planks; ++i) {
            auto* plank = w.CreateObject("Plank", go->transform());
            plank->transform()->SetLocalPosition({0.5f * static_cast<float>(i), 0.2f, 0.0f});
            plank->SetActive(false);
            bridge->bridgeWoodPieces.push_back(plank->transform());
        }
        // Runs last, when the planks have their places and are in the list.
        bridge->Initialize();
    }
    void Build() {
        bridge->DoBridgeAnimation([this] { ++done; });
    }
};
}  // namespace

TEST(Bridge, TwentyPlanksFinishAfterTwentyIntervals) {
    BridgeRig r(20);
    r.Build();
    r.w.Step(1.0f / 60);
    Transform* first = r.bridge->bridgeWoodPieces[0];
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_GT(first->localPosition().y, 4.0f);  // falling from 5
    EXPECT_FALSE(r.bridge->bridgeWoodPieces[1]->gameObject()->activeSelf());
    // With the first step this makes about 1.92 s, short of 20 * 0.1 = 2 s; the next run reaches
    // about 2.07 s.
    r.w.Run(1.9f);
    EXPECT_EQ(r.done, 0);
    r.w.Run(0.15f);
    EXPECT_EQ(r.done, 1);
    EXPECT_FALSE(r.bridge->collidersGO->activeSelf());  // the animation leaves the colliders alone
    // A fall takes 0.48 s, so the extra second lets the last planks land.
    r.w.Run(1.0f);
    for (Transform* p : r.bridge->bridgeWoodPieces) {
        EXPECT_TRUE(p->gameObject()->activeSelf());
        EXPECT_NEAR(p->localPosition().y, 0.2f, 1e-4);
    }
}

TEST(Bridge, APlankFallsAtTenUnitsASecondAndOvershootsItsPlaceBeforeSettling) {
    BridgeRig r(1);
    r.Build();
    Transform* plank = r.bridge->bridgeWoodPieces[0];
    // From 5 down to 0.2 at 10 units a second: 0.48 s, with an out-back ease that dips below
    // its place and comes back up.
    float lowest = 5.0f;
    // Negative means not settled yet, so the first frame at the resting height is the one kept.
    float settled = -1.0f;
    for (int i = 0; i < 40; ++i) {
        r.w.Step(1.0f / 60);
        lowest = std::min(lowest, plank->localPosition().y);
        if (settled < 0 && std::abs(plank->localPosition().y - 0.2f) < 1e-4f) settled = (i + 1) / 60.0f;
    }
    EXPECT_LT(lowest, 0.2f - 0.05f) << "no overshoot: the easing is gone";
    EXPECT_NEAR(settled, 0.48f, 0.03f);
}

TEST(Bridge, RestartingMidBuildStartsOverAndPlanksStillLandInPlace) {
    BridgeRig r(10);
    r.Build();
    r.w.Run(0.3f);  // three planks in the air
    r.Build();
    // This is 1.25 s after the first build began, past its 1 s end, yet only 0.95 s into the
    // second.
    r.w.Run(0.95f);
    EXPECT_EQ(r.done, 0);  // the first build never finishes
    r.w.Run(0.1f);
    EXPECT_EQ(r.done, 1);
    r.w.Run(1.0f);
    EXPECT_EQ(r.done, 1);
    for (Transform* p : r.bridge->bridgeWoodPieces) EXPECT_NEAR(p->localPosition().y, 0.2f, 1e-4);
}

TEST(Bridge, LoadingShowsItBuiltAtOnceEvenDuringABuild) {
    BridgeRig r(5);
    r.Build();
    r.w.Run(0.15f);
    r.bridge->LoadBridge();
    EXPECT_TRUE(r.bridge->collidersGO->activeSelf());
    for (Transform* p : r.bridge->bridgeWoodPieces) {
        EXPECT_TRUE(p->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(p->localPosition().y, 0.2f);
    }
    // Long enough for the interrupted build to finish: neither its callback nor a leftover fall
    // may act after loading.
    r.w.Run(1.0f);
    EXPECT_EQ(r.done, 0);
    for (Transform* p : r.bridge->bridgeWoodPieces) EXPECT_FLOAT_EQ(p->localPosition().y, 0.2f);
}
