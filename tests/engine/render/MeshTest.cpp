/*
 * Checks the shape of the built-in primitives and the transforming of bounds. The parameterised
 * test fetches the mesh for one type and detail, compares its bounds with the expected size, then
 * walks the index list three at a time to check winding and normals. The low-detail rows go
 * through the same checks, and the round shapes must also save triangles.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"

namespace bf {
namespace {

// The name becomes part of the test's name, so it has to be unique and alphanumeric. The size is
// the full extent of the mesh at scale 1; a row without a detail gets the normal one.
struct PrimitiveCase {
    const char* name;
    PrimitiveType type;
    Vec3 size;
    MeshDetail detail = MeshDetail::Normal;
};

class MeshTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(MeshTest, PrimitivesHaveTheirSizeAndFaceOutwards) {
    const PrimitiveCase& c = GetParam();
    MeshRef m = Mesh::Primitive(c.type, c.detail);
    ASSERT_FALSE(m->indices.empty());
    EXPECT_EQ(m->indices.size() % 3, 0u);
    EXPECT_NEAR(glm::length(m->bounds().size() - c.size), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(m->bounds().center), 0.0f, 1e-4f);
    for (size_t t = 0; t < m->indices.size(); t += 3) {
        ASSERT_LT(m->indices[t + 2], m->vertices.size());
        const MeshVertex& a = m->vertices[m->indices[t]];
        const MeshVertex& b = m->vertices[m->indices[t + 1]];
        const MeshVertex& d = m->vertices[m->indices[t + 2]];
        // The cross product follows the winding, so swapping two indices would turn it inwards;
        // its length is zero when the corners lie on one line.
        Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
        ASSERT_GT(glm::length(face), 0.0f) << "no sliver triangles";
        // Outward: the face normal agrees with the vertex normals and points away from the centre
        // (every primitive is convex).
        EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << t / 3;
        Vec3 mid = (a.position + b.position + d.position) / 3.0f;
        // Zero has to pass: the plane runs through the centre, so its product is 0. The small
        // tolerance absorbs rounding.
        EXPECT_GE(glm::dot(face, mid), -1e-6f) << "triangle " << t / 3;
    }
    EXPECT_EQ(Mesh::Primitive(c.type, c.detail), m) << "primitives are shared";
    // Box and plane are exempt from having to shrink at low detail.
    if (c.detail == MeshDetail::Low && c.type != PrimitiveType::Box && c.type != PrimitiveType::Plane) {
        EXPECT_LE(m->indices.size() * 2, Mesh::Primitive(c.type)->indices.size())
            << "at most half the triangles";
    }
}

using PT = PrimitiveType;
constexpr MeshDetail LOW = MeshDetail::Low;
INSTANTIATE_TEST_SUITE_P(Primitives, MeshTest,
                         ::testing::Values(PrimitiveCase{"Box", PT::Box, {1, 1, 1}},
                                           PrimitiveCase{"Sphere", PT::Sphere, {1, 1, 1}},
                                           PrimitiveCase{"Capsule", PT::Capsule, {1, 2, 1}},
                                           PrimitiveCase{"Cylinder", PT::Cylinder, {1, 2, 1}},
                                           PrimitiveCase{"Cone", PT::Cone, {1, 1, 1}},
                                           PrimitiveCase{"Plane", PT::Plane, {1, 0, 1}},
                                           PrimitiveCase{"LowBox", PT::Box, {1, 1, 1}, LOW},
                                           PrimitiveCase{"LowSphere", PT::Sphere, {1, 1, 1}, LOW},
                                           PrimitiveCase{"LowCapsule", PT::Capsule, {1, 2, 1}, LOW},
                                           PrimitiveCase{"LowCylinder", PT::Cylinder, {1, 2, 1}, LOW},
                                           PrimitiveCase{"LowCone", PT::Cone, {1, 1, 1}, LOW}),
                         [](const ::testing::TestParamInfo<PrimitiveCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(BoundsTest, TransformedBoundsHoldTheRotatedBox) {
    Bounds b{Vec3(0), Vec3(1, 0.5f, 0.25f)};
    Mat4 m = glm::translate(Mat4(1.0f), Vec3(5, 0, 0)) * glm::mat4_cast(Math::Euler(0, 90, 0));
    // The quarter turn about y swaps the x and z extents, 1 and 0.25; the translation, applied
    // after it, moves only the centre.
    Bounds t = b.Transformed(m);
    EXPECT_NEAR(t.center.x, 5.0f, 1e-5f);
    EXPECT_NEAR(t.extents.x, 0.25f, 1e-5f);
    EXPECT_NEAR(t.extents.z, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace bf
