/*
 * Checks that a model gives the same shape whether it is built as a tree of objects or baked into
 * one mesh. Both ways start from the small bone below, whose right knob hangs from a turned and
 * scaled shaft, so a mistake in combining parent transforms shows up in position, size or colour.
 * Further tests cover a mirrored part, whose winding has to be reversed, and parts that Add must
 * refuse.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"

namespace bf {
namespace {

// Both differ from white, the colour of a part added without one, so a lost or swapped colour is
// noticed.
const Color IVORY{0.95f, 0.92f, 0.8f, 1};
const Color BROWN{0.5f, 0.3f, 0.1f, 1};

// A bone lying along x: a shaft with a knob at each end, the right knob hanging from the shaft.
Model Bone() {
    Model m("Bone", std::make_shared<Material>("bone"));
    // The cylinder is 2 high, so a scale of 0.5 makes it 1 long; the turn about z lays it along x
    // from -0.5 to 0.5. It also takes y to minus x, which is why the right knob sits at y = -1:
    // scaled to -0.5, it lands at x = 0.5. The knob's scale works out as 2 * 0.2 and 0.8 * 0.5,
    // 0.4 on each axis.
    int shaft =
        m.Add("Shaft", PrimitiveType::Cylinder, Vec3(0), Vec3(0.2f, 0.5f, 0.2f), IVORY, -1, Vec3(0, 0, 90));
    m.Add("KnobLeft", PrimitiveType::Sphere, Vec3(-0.5f, 0, 0), Vec3(0.4f));
    // In the shaft's frame: its y runs along the bone's x; the shaft's scale shrinks the knob.
    m.Add("KnobRight", PrimitiveType::Sphere, Vec3(0, -1, 0), Vec3(2, 0.8f, 2), BROWN, shaft);
    return m;
}

TEST(ModelTest, BuildMakesOneObjectPerPartNestedAsThePartsHang) {
    World world;
    Model model = Bone();
    GameObject* root = model.Build(world);
    root->transform()->SetPosition(Vec3(10, 0, 0));
    ASSERT_EQ(root->name, "Bone");
    // Two, not three: the right knob is a child of the shaft.
    ASSERT_EQ(root->transform()->childCount(), 2);
    GameObject* shaft = root->transform()->Find("Shaft")->gameObject();
    GameObject* right = shaft->transform()->Find("KnobRight")->gameObject();
    EXPECT_NEAR(glm::length(right->transform()->position() - Vec3(10.5f, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(right->transform()->lossyScale() - Vec3(0.4f)), 0.0f, 1e-4f);

    auto* r = right->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->material, model.material) << "parts share the model's material";
    EXPECT_EQ(r->color(), BROWN) << "a part's colour is an override on it";
    EXPECT_EQ(root->transform()->Find("KnobLeft")->gameObject()->GetComponent<MeshRenderer>()->color(),
              Colors::WHITE);
    // The part's world placement is the one PartMatrix gives.
    Vec3 fromMatrix = Vec3(model.PartMatrix(model.Find("KnobRight")) * Vec4(0, 0, 0, 1)) + Vec3(10, 0, 0);
    // PartMatrix works in the model's own frame and gives x = 0.5 here, so the root's offset of 10
    // was added before comparing.
    EXPECT_NEAR(glm::length(fromMatrix - right->transform()->position()), 0.0f, 1e-4f);
}

TEST(ModelTest, BakeMergesThePartsInTheRootsFrameWithTheirColoursFacingOutwards) {
    Model model = Bone();
    MeshRef baked = model.Bake();
    size_t vertices = 0, indices = 0;
    for (const ModelPart& p : model.parts) {
        vertices += p.mesh->vertices.size();
        indices += p.mesh->indices.size();
    }
    // Baking neither merges nor drops vertices, so the totals must match exactly.
    ASSERT_EQ(baked->vertices.size(), vertices);
    ASSERT_EQ(baked->indices.size(), indices);
    // From knob to knob: 0.5 + 0.2 either side along x; the knobs are 0.4 across.
    EXPECT_NEAR(glm::length(baked->bounds().size() - Vec3(1.4f, 0.4f, 0.4f)), 0.0f, 1e-3f);

    // Parts are baked in the order they were added, so the left knob's vertices begin where the
    // shaft's end, and the last vertex belongs to the right knob.
    const size_t shaftEnd = model.parts[0].mesh->vertices.size();
    EXPECT_EQ(baked->vertices[0].color, IVORY);
    EXPECT_EQ(baked->vertices[shaftEnd].color, Colors::WHITE);
    EXPECT_EQ(baked->vertices.back().color, BROWN);

    // Every triangle still faces away from the centre of its own part, normals agreeing.
    size_t first = 0;
    for (size_t part = 0; part < model.parts.size(); ++part) {
        const size_t count = model.parts[part].mesh->indices.size();
        const Vec3 centre = Vec3(model.PartMatrix(static_cast<int>(part)) * Vec4(0, 0, 0, 1));
        for (size_t t = first; t < first + count; t += 3) {
            const MeshVertex& a = baked->vertices[baked->indices[t]];
            const MeshVertex& b = baked->vertices[baked->indices[t + 1]];
            const MeshVertex& c = baked->vertices[baked->indices[t + 2]];
            Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "part " << part;
            // Measured from the part's centre, not the origin: on the left knob, centred at x =
            // -0.5, a triangle near x = -0.3 rightly faces towards the origin.
            EXPECT_GE(glm::dot(face, (a.position + b.position + c.position) / 3.0f - centre), -1e-6f);
        }
        first += count;
    }
}

// A negative scale on one axis mirrors the part and reverses its winding. Unless baking turns the
// triangles round again, their faces point inwards and both checks below fail.
TEST(ModelTest, AMirroredPartIsBakedRightSideOut) {
    Model model("Mirror");
    model.Add("Flipped", PrimitiveType::Box, Vec3(0), Vec3(-1, 1, 1));
    MeshRef baked = model.Bake();
    for (size_t t = 0; t < baked->indices.size(); t += 3) {
        const MeshVertex& a = baked->vertices[baked->indices[t]];
        const MeshVertex& b = baked->vertices[baked->indices[t + 1]];
        const MeshVertex& c = baked->vertices[baked->indices[t + 2]];
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        EXPECT_GT(glm::dot(face, a.normal), 0.0f) << "triangle " << t / 3;
        // The undivided sum will do, as only the sign counts. It can be strictly positive because
        // no side of the box passes through the centre.
        EXPECT_GT(glm::dot(face, a.position + b.position + c.position), 0.0f) << "triangle " << t / 3;
    }
}

TEST(ModelTest, PartsWithoutAMeshOrHangingFromALaterPartAreRefused) {
    LogCapture log;
    Model model("Broken");
    EXPECT_EQ(model.Add(ModelPart{.name = "Nothing"}), -1);
    // No part has been accepted yet, so parent 0 is the slot this part would take itself, not an
    // earlier part.
    EXPECT_EQ(model.Add("Ahead", PrimitiveType::Box, Vec3(0), Vec3(1), std::nullopt, 0), -1);
    // Only -1 stands for the root; other negative parents are refused.
    EXPECT_EQ(model.Add("Self", PrimitiveType::Box, Vec3(0), Vec3(1), std::nullopt, -2), -1);
    // Refused parts take up no slot, so the first accepted one gets index 0.
    EXPECT_EQ(model.Add("Fine", PrimitiveType::Box, Vec3(0), Vec3(1)), 0);
    EXPECT_EQ(model.parts.size(), 1u);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(model.Find("Fine"), 0);
    EXPECT_EQ(model.Find("Nothing"), -1);
}

}  // namespace
}  // namespace bf
