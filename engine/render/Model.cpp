/*
 * Collects parts into a tree and turns it into either live objects or one merged mesh. Add
 * enforces that a parent comes before its children, and both PartMatrix and Build depend on that
 * order. Build keeps a GameObject for each part, while Bake moves every part's vertices into model
 * space and writes the colours into them.
 */
#include "engine/render/Model.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace bf {

namespace {
// Scales first, then rotates, then translates: with scale 2, no rotation and position (1, 0, 0),
// the point (1, 0, 0) lands on (3, 0, 0).
Mat4 LocalMatrix(const ModelPart& p) {
    return glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(Math::Euler(p.eulerAngles)) *
           glm::scale(Mat4(1.0f), p.scale);
}
}  // namespace

int Model::Add(ModelPart part) {
    if (!part.mesh) {
        Log::Error("Model '{}': part '{}' has no mesh", name, part.name);
        return -1;
    }
    // -1 hangs the part from the root. Since the new part is not yet in the list, it cannot name
    // itself as parent.
    if (part.parent < -1 || part.parent >= static_cast<int>(parts.size())) {
        Log::Error("Model '{}': part '{}' hangs from part {}, which is not an earlier part", name, part.name,
                   part.parent);
        return -1;
    }
    parts.push_back(std::move(part));
    return static_cast<int>(parts.size()) - 1;
}

int Model::Add(std::string partName, PrimitiveType shape, const Vec3& position, const Vec3& scale,
               std::optional<Color> color, int parent, const Vec3& eulerAngles) {
    ModelPart p;
    p.name = std::move(partName);
    p.mesh = Mesh::Primitive(shape, detail);
    p.position = position;
    p.scale = scale;
    p.eulerAngles = eulerAngles;
    p.color = color;
    p.parent = parent;
    return Add(std::move(p));
}

// With duplicate names the earliest part wins.
int Model::Find(std::string_view partName) const {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == partName) return static_cast<int>(i);
    return -1;
}

// Each ancestor's matrix is multiplied on the left, so the part's own transform applies first and
// the root-most last. An index out of range gives the identity.
Mat4 Model::PartMatrix(int index) const {
    Mat4 m(1.0f);
    // Parents always come earlier, so this walk ends.
    for (int i = index; i >= 0 && i < static_cast<int>(parts.size());
         i = parts[static_cast<size_t>(i)].parent)
        m = LocalMatrix(parts[static_cast<size_t>(i)]) * m;
    return m;
}

GameObject* Model::Build(World& world, Transform* parent) const {
    World::BuildScope scope(world);
    GameObject* root = world.CreateObject(name.empty() ? "Model" : name, parent);
    std::vector<GameObject*> made;
    made.reserve(parts.size());
    for (const ModelPart& p : parts) {
        // made runs parallel to parts, so a parent's index finds its object, which already exists.
        Transform* under =
            p.parent >= 0 ? made[static_cast<size_t>(p.parent)]->transform() : root->transform();
        GameObject* go = world.CreateObject(p.name, under);
        go->transform()->SetLocalPosition(p.position);
        go->transform()->SetLocalEulerAngles(p.eulerAngles);
        go->transform()->SetLocalScale(p.scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = p.mesh;
        r->material = p.material ? p.material : material;
        r->castShadows = p.castShadows;
        if (p.color) r->SetColor(Material::COLOR, *p.color);
        made.push_back(go);
    }
    return root;
}

MeshRef Model::Bake() const {
    auto out = std::make_shared<Mesh>(name);
    for (size_t i = 0; i < parts.size(); ++i) {
        const ModelPart& p = parts[i];
        const Mat4 m = PartMatrix(static_cast<int>(i));
        // The inverse transpose keeps normals square to surfaces under uneven scale: scale (2, 1,
        // 1) takes (1, 1, 0) to (0.5, 1, 0) before normalizing.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        // The model-wide material's colour is not included here.
        const Color tint = p.color ? *p.color : (p.material ? p.material->color : Colors::WHITE);
        // Shifts the part's indices past the vertices already merged: after a 24-vertex box, index
        // 0 becomes 24.
        const auto base = static_cast<uint32_t>(out->vertices.size());
        for (const MeshVertex& v : p.mesh->vertices) {
            MeshVertex w = v;
            w.position = Vec3(m * Vec4(v.position, 1.0f));
            const Vec3 n = normalMatrix * v.normal;
            w.normal = glm::length(n) > 1e-12f ? glm::normalize(n) : v.normal;
            w.color = v.color * tint;
            out->vertices.push_back(w);
        }
        // A mirroring scale turns the winding inside out: flip it back.
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
        for (size_t t = 0; t + 2 < p.mesh->indices.size(); t += 3) {
            const uint32_t a = p.mesh->indices[t], b = p.mesh->indices[t + 1], c = p.mesh->indices[t + 2];
            out->indices.insert(out->indices.end(),
                                {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
        }
    }
    out->Apply();
    return out;
}

}  // namespace bf
