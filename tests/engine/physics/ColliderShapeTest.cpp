/*
 * The tests check the world-space geometry that colliders derive from their transform: box
 * corners, triangle lists, capsule segments and bounds. Each one places an object, adds a collider
 * and compares what it reports with values worked out by hand or with a rule that holds for any
 * convex shape. No physics step is run, so the geometry must be up to date as soon as the setters
 * return.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

using namespace bf;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(ColliderShape, BoxCornersFollowPositionRotationScaleAndCenter) {
    World w;
    GameObject* parent = w.CreateObject("parent");
    parent->transform()->SetPosition(Vec3(10, 0, 0));
    parent->transform()->SetLocalScale(Vec3(2, 2, 2));
    GameObject* go = w.CreateObject("box", parent->transform());
    go->transform()->SetLocalPosition(Vec3(0, 1, 0));
    go->transform()->SetLocalEulerAngles(Vec3(0, 90, 0));  // local +x turns to world -z
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(Vec3(1, 2, 3));
    box->SetCenter(Vec3(0.5f, 0, 0));

    auto c = box->GetWorldCorners();
    // Centre: parent (10,0,0) + 2 * ((0,1,0) + R * (0.5,0,0)) = (10, 2, -1).
    Vec3 centre(0.0f);
    // The mean of the eight corners is the box's centre, whatever order they come in.
    for (auto& p : c) centre += p / 8.0f;
    ExpectNear(centre, Vec3(10, 2, -1));
    // Corner 7 is local (+x,+y,+z): half size (0.5,1,1.5), turned and doubled.
    ExpectNear(c[7], centre + Vec3(2 * 1.5f, 2 * 1.0f, -2 * 0.5f));
    // A quarter turn about y swaps the x and z extents: (1,2,3) becomes (3,2,1), and the parent's
    // scale doubles it to (6,4,2).
    Bounds b = box->bounds();
    ExpectNear(b.size(), Vec3(6, 4, 2));
}

// Every triangle faces away from the shape's middle: cross(b - a, c - a) points out. This is
// what the navigation baker relies on to tell floors from ceilings.
TEST(ColliderShape, TrianglesAreWoundOutwardsForEveryShapeAndAxis) {
    struct Case {
        std::string name;
        std::function<Collider*(GameObject*)> make;
        // The scale set on the object. A negative factor mirrors the shape and would turn its
        // triangles inside out unless the collider reverses their order.
        Vec3 scale;
    };
    std::vector<Case> cases = {
        {"box",
         [](GameObject* g) {
             auto* c = g->AddComponent<BoxCollider>();
             c->SetSize(Vec3(1, 2, 3));
             return c;
         },
         Vec3(1)},
        {"mirrored box", [](GameObject* g) { return g->AddComponent<BoxCollider>(); }, Vec3(-1, 1, 1)},
        {"sphere", [](GameObject* g) { return g->AddComponent<SphereCollider>(); }, Vec3(1)},
        {"capsule y", [](GameObject* g) { return g->AddComponent<CapsuleCollider>(); }, Vec3(1)},
        {"capsule x",
         [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             c->SetDirection(0);
             return c;
         },
         Vec3(1)},
        {"capsule z",
         [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             c->SetDirection(2);
             return c;
         },
         Vec3(1)},
        {"short capsule",
         [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             c->SetHeight(0.5f);
             return c;
         },
         Vec3(1)},
    };
    for (auto& k : cases) {
        World w;
        GameObject* go = w.CreateObject(k.name);
        // An offset and a turn about all three axes, so that a mistake in the transform can't hide
        // behind symmetry.
        go->transform()->SetPosition(Vec3(3, -2, 5));
        go->transform()->SetEulerAngles(Vec3(20, 30, 40));
        go->transform()->SetLocalScale(k.scale);
        Collider* c = k.make(go);
        std::vector<Vec3> v;
        std::vector<int> idx;
        c->AppendWorldTriangles(v, idx);
        ASSERT_EQ(idx.size() % 3, 0u) << k.name;
        // 36 indices are 12 triangles, two for each face of a box, the smallest count accepted for
        // any shape here.
        ASSERT_GE(idx.size(), 36u) << k.name;
        // The object's position serves as the shape's middle because none of the cases moves its
        // collider's centre.
        Vec3 mid = go->transform()->position();
        Bounds b = c->bounds();
        for (size_t t = 0; t < idx.size(); t += 3) {
            Vec3 a = v[idx[t]], p = v[idx[t + 1]], q = v[idx[t + 2]];
            Vec3 n = glm::cross(p - a, q - a);
            // A triangle with no area has no facing, so the test below would mean nothing for it.
            // Places where vertices meet, such as the poles of a sphere, are where such triangles
            // could arise.
            ASSERT_GT(glm::length(n), 1e-6f) << k.name << " degenerate triangle " << t / 3;
            // For a convex shape, the line from the middle to a triangle's centroid leaves through
            // that triangle, so a positive dot product means the normal points outwards.
            EXPECT_GT(glm::dot(n, (a + p + q) / 3.0f - mid), 0.0f) << k.name << " triangle " << t / 3;
            // Vertices lie right on the bounds, where rounding could put them just outside. Each
            // is pulled a ten-thousandth of the way to the middle first.
            for (const Vec3& x : {a, p, q}) EXPECT_TRUE(b.Contains(x + (mid - x) * 1e-4f)) << k.name;
        }
    }
}

TEST(ColliderShape, CapsuleSegmentAndRadiusTakeTheScale) {
    World w;
    GameObject* go = w.CreateObject("capsule");
    go->transform()->SetLocalScale(Vec3(2, 3, 1));
    auto* cap = go->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(2.0f);
    Vec3 a, b;
    float r;
    // The segment joins the centres of the two end caps, not the tips: half the height, 3, less
    // the radius, 1, gives y = -2 and y = 2.
    cap->GetWorldSegment(a, b, r);
    EXPECT_FLOAT_EQ(r, 1.0f);  // the larger of x and z scale
    // Height 2 * 3 = 6, caps of radius 1 at each end.
    ExpectNear(a, Vec3(0, -2, 0));
    ExpectNear(b, Vec3(0, 2, 0));
    // The width is 2 in z as well, although the z scale is 1: the capsule stays round and takes
    // the larger scale for both.
    ExpectNear(cap->bounds().size(), Vec3(2, 6, 2));
}
