/*
 * Checks rotation maths, transform hierarchies, component lookups and scene changes against
 * hand-worked values. The Math tests fix the axis and sign conventions that the Transform tests
 * then build on, such as a yaw of 90 turning forward to +x. The Transform and World tests each
 * build their own World, so no objects carry over between them, and step it where destruction or a
 * scene change waits for the end of the frame.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace bf;

namespace {
void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerFollowsTheGameFrame) {
    struct Case {
        Vec3 euler;
        Vec3 forward;
    };
    // Positive yaw turns forward towards right; positive pitch tips forward down.
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},
        {{0, 180, 0}, {0, 0, -1}},
        {{0, 0, 90}, {0, 0, 1}},
    };
    for (const auto& c : cases) ExpectVec(Math::Euler(c.euler) * Math::FORWARD, c.forward);
    // z is applied first, then x, then y.
    Quat q = Math::Euler(30, 40, 50);
    // The rightmost factor acts on a vector first, so this product reads from z on the right to y
    // on the left.
    Quat manual = Math::AngleAxis(40, Math::UP) * Math::AngleAxis(30, Math::RIGHT) * Math::AngleAxis(50, Math::FORWARD);
    EXPECT_NEAR(Math::Angle(q, manual), 0.0f, 1e-3f);
    ExpectVec(Math::ToEuler(q), {30, 40, 50}, 1e-3f);
    // ToEuler gives angles from 0 up to 360, so -10 comes back as 350 and 370 as 10.
    ExpectVec(Math::ToEuler(Math::Euler(-10, 370, 0)), {350, 10, 0}, 1e-3f);
}

TEST(Math, LookRotationNlerpAndRounding) {
    ExpectVec(Math::LookRotation({1, 0, 0}) * Math::FORWARD, {1, 0, 0});
    ExpectVec(Math::LookRotation({0, 0, 1}) * Math::UP, {0, 1, 0});
    Quat a = Math::Euler(0, 0, 0), b = Math::Euler(0, 90, 0);
    EXPECT_NEAR(Math::ToEuler(Math::Nlerp(a, b, 0.5f)).y, 45.0f, 1e-3f);
    // b and -b are the same rotation, so negating one end must not change the halfway yaw of 45.
    EXPECT_NEAR(Math::ToEuler(Math::Nlerp(a, -b, 0.5f)).y, 45.0f, 1e-3f);  // shorter arc either sign
    // Ties go to the even neighbour: 2.5 falls to 2 while 3.5 rises to 4.
    EXPECT_EQ(Math::RoundToInt(2.5f), 2);
    EXPECT_EQ(Math::RoundToInt(3.5f), 4);
    EXPECT_EQ(Math::RoundToInt(-2.5f), -2);
}

TEST(Transform, HierarchyAndReparentingKeepWorldPose) {
    World w;
    auto* parent = w.CreateObject("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    auto* child = w.CreateObject("child", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 1});
    ExpectVec(child->transform()->position(), {12, 0, 0});  // forward of the parent is +x, scaled by 2
    ExpectVec(child->transform()->forward(), {1, 0, 0});

    child->transform()->SetParent(nullptr, true);
    ExpectVec(child->transform()->position(), {12, 0, 0});
    // Detaching with the world pose kept moves the parent's scale into the child: 2 * 1 becomes a
    // local scale of 2.
    ExpectVec(child->transform()->localScale(), {2, 2, 2});
    child->transform()->SetParent(parent->transform(), true);
    // The way back: the child is 2 units along the parent's forward, and 2 / 2 is local z = 1.
    ExpectVec(child->transform()->localPosition(), {0, 0, 1});

    auto* other = w.CreateObject("other");
    child->transform()->SetParent(other->transform(), false);  // local pose kept
    // other has not been moved, so the kept local (0, 0, 1) is now the world position too.
    ExpectVec(child->transform()->position(), {0, 0, 1});
    EXPECT_EQ(other->transform()->Find("child"), child->transform());
    // A cycle is refused.
    other->transform()->SetParent(child->transform());
    EXPECT_EQ(other->transform()->parent(), nullptr);
}

TEST(Transform, LookupsOnSelfChildrenAndParents) {
    struct A : Component {};
    struct B : Component {};
    World w;
    auto* root = w.CreateObject("root");
    auto* a = root->AddComponent<A>();
    auto* kid = w.CreateObject("kid", root->transform());
    auto* b = kid->AddComponent<B>();
    EXPECT_EQ(root->GetComponentInChildren<B>(), b);
    EXPECT_EQ(kid->GetComponentInParent<A>(), a);
    EXPECT_EQ(root->GetComponent<B>(), nullptr);
    kid->SetActive(false);
    // Components on inactive objects are left out of the search unless true is passed.
    EXPECT_EQ(root->GetComponentInChildren<B>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<B>(true), b);
    w.Destroy(b);
    EXPECT_EQ(kid->GetComponent<B>(), nullptr);  // marked at once, gone at frame end
    w.Step(0.1f);
    EXPECT_TRUE(kid->components().empty());
}

TEST(World, ScenesReplaceAllButPersistentObjects) {
    World w;
    w.RegisterScene("one", [] {
        GameObject::Create("keep");
        GameObject::Create("drop");
    });
    w.RegisterScene("two", [] { GameObject::Create("fresh"); });
    ASSERT_TRUE(w.LoadSceneNow("one"));
    w.DontDestroyOnLoad(w.Find("keep"));
    // The return value tells only that the scene is registered and queued; the old objects stay
    // until the step below.
    EXPECT_TRUE(w.LoadScene("two"));
    EXPECT_NE(w.Find("drop"), nullptr);  // applied at the end of the frame
    w.Step(0.1f);
    EXPECT_EQ(w.activeScene(), "two");
    EXPECT_NE(w.Find("keep"), nullptr);
    EXPECT_EQ(w.Find("drop"), nullptr);
    EXPECT_NE(w.Find("fresh"), nullptr);
    EXPECT_FALSE(w.LoadScene("missing"));
}
