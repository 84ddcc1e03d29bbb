/*
 * Builds the primitive shapes as triangle lists and keeps a mesh's bounds and version in step with
 * its vertices. Each generator appends vertices and indices through the helpers, then hands the
 * mesh to Finish, which settles the winding and calls Apply. Indices count from the start of the
 * whole vertex list, so the order in which rings and caps are added matters to the code that joins
 * them.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <functional>

#include "engine/render/GlContextRegistry.h"

namespace bf {

namespace {

// Builders add triangles in any order of corners; this turns each to face along its normals,
// so every generator agrees on the winding without hand-checking each index list.
void OrientTriangles(Mesh& m) {
    // A negative dot product means the face points away from its corners' summed normals, and
    // swapping two corners turns it round. Edges along +x then +z have the cross product -y, so
    // with normals of +y that triangle is swapped. Zero-area triangles give 0 and stay as they
    // are.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const MeshVertex& a = m.vertices[m.indices[t]];
        const MeshVertex& b = m.vertices[m.indices[t + 1]];
        const MeshVertex& c = m.vertices[m.indices[t + 2]];
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

uint32_t AddVertex(Mesh& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
    m.vertices.push_back(MeshVertex{p, n, uv});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Rings of a body of revolution around y: each ring has slices + 1 vertices (a seam for the uv).
void ConnectRings(Mesh& m, uint32_t firstRing, int ringCount, int slices) {
    // Rings must lie one after another in the vertex list. With 8 slices the stride is 9, so slice
    // 2 of ring 1 joins vertices 11 and 12 to 20 and 21, counted from firstRing.
    const auto stride = static_cast<uint32_t>(slices + 1);
    for (int r = 0; r + 1 < ringCount; ++r)
        for (int s = 0; s < slices; ++s) {
            uint32_t a = firstRing + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            uint32_t b = a + 1;
            uint32_t c = a + stride;
            uint32_t d = c + 1;
            const Vec3& pa = m.vertices[a].position;
            const Vec3& pb = m.vertices[b].position;
            // Skip the slivers of zero area at the poles.
            if (glm::length(pa - pb) > 1e-6f) AddTriangle(m, a, b, d);
            // The lower edge is tested apart from the upper one: a top pole drops the first
            // triangle, a bottom pole this one. The tolerance is needed because the sine of a
            // float pi is not exactly 0.
            if (glm::length(m.vertices[c].position - m.vertices[d].position) > 1e-6f) AddTriangle(m, a, d, c);
        }
}

void AddRing(Mesh& m, float y, float radius, const std::function<Vec3(float)>& normalAt, float v,
             int slices) {
    // The loop includes s == slices: that last vertex sits where the first does but has u = 1, so
    // the texture does not run backwards across the final slice.
    for (int s = 0; s <= slices; ++s) {
        float u = static_cast<float>(s) / static_cast<float>(slices);
        float phi = u * 2.0f * Math::PI;
        AddVertex(m, Vec3(std::cos(phi) * radius, y, std::sin(phi) * radius), normalAt(phi), Vec2(u, v));
    }
}

// A cap has its own rim vertices because its normals point straight up or down, while those of the
// side lean outwards. The texture is mapped as a disc around (0.5, 0.5).
void AddCap(Mesh& m, float y, float radius, float ny, int slices) {
    const Vec3 n(0, ny, 0);
    uint32_t centre = AddVertex(m, Vec3(0, y, 0), n, Vec2(0.5f));
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int s = 0; s <= slices; ++s) {
        float phi = static_cast<float>(s) / static_cast<float>(slices) * 2.0f * Math::PI;
        Vec2 dir(std::cos(phi), std::sin(phi));
        AddVertex(m, Vec3(dir.x * radius, y, dir.y * radius), n, Vec2(0.5f) + dir * 0.5f);
    }
    for (int s = 0; s < slices; ++s)
        AddTriangle(m, centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1);
}

// The triangles are turned before Apply so that the version it sets covers the final indices.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    OrientTriangles(*m);
    m->Apply();
    return m;
}

}  // namespace

Mesh::~Mesh() {
    // The copy's own context goes along, so a mesh that outlives its context deletes nothing.
    if (gpu_.vao) GlContextRegistry::ReleaseMesh(gpu_.vao, gpu_.vbo, gpu_.ibo, gpu_.context);
}

void Mesh::Apply() {
    // The version moves on even for an emptied mesh, since that is a change too; the bounds then
    // fall back to their default because there is no first vertex to start from.
    ++version_;
    if (vertices.empty()) {
        bounds_ = Bounds{};
        return;
    }
    Vec3 lo = vertices[0].position, hi = lo;
    for (auto& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

// Returns the same mesh for the same arguments, so changing its vertices changes it for everyone
// who holds it. Use the Create functions for a mesh to reshape.
std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type, MeshDetail detail) {
    // The sizes match the two details and six primitive types; a new enumerator needs a larger
    // array. Slots are filled on first request.
    static std::array<std::array<std::shared_ptr<Mesh>, 6>, 2> cache;
    auto& slot = cache[static_cast<size_t>(detail)][static_cast<size_t>(type)];
    if (slot) return slot;
    const bool low = detail == MeshDetail::Low;
    const int slices = low ? 8 : 16;
    switch (type) {
        case PrimitiveType::Box:
            // Nothing to cut finer: both details share one box, and one draw call.
            slot = low ? Primitive(type) : CreateBox();
            break;
        case PrimitiveType::Sphere:
            slot = CreateSphere(0.5f, slices, low ? 4 : 12);
            break;
        case PrimitiveType::Capsule:
            slot = CreateCapsule(0.5f, 2.0f, slices, low ? 2 : 6);
            break;
        case PrimitiveType::Cylinder:
            slot = CreateCylinder(0.5f, 2.0f, slices);
            break;
        case PrimitiveType::Cone:
            slot = CreateCone(0.5f, 1.0f, slices);
            break;
        case PrimitiveType::Plane:
            slot = low ? Primitive(type) : CreatePlane();
            break;
    }
    return slot;
}

std::shared_ptr<Mesh> Mesh::CreateBox(const Vec3& size) {
    auto m = std::make_shared<Mesh>("Box");
    const Vec3 h = size * 0.5f;
    struct Face {
        Vec3 n, u, v;
    };
    const Face faces[6] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                           {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    for (const Face& f : faces) {
        auto base = static_cast<uint32_t>(m->vertices.size());
        const Vec2 corners[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};  // uv order: top-left first
        for (int i = 0; i < 4; ++i) {
            // The corner is built on a cube from -1 to 1, then scaled per axis. With size (2, 4,
            // 6), h is (1, 2, 3), and the first corner of the +x face goes from (1, 1, 1) to (1,
            // 2, 3).
            Vec3 p = (f.n + f.u * corners[i].x + f.v * corners[i].y) * h;
            AddVertex(*m, p, f.n, Vec2((corners[i].x + 1) * 0.5f, (1 - corners[i].y) * 0.5f));
        }
        AddTriangle(*m, base, base + 1, base + 2);
        AddTriangle(*m, base, base + 2, base + 3);
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int slices, int stacks) {
    auto m = std::make_shared<Mesh>("Sphere");
    // Fewer than 3 slices or 2 stacks would enclose no volume, so smaller requests are raised.
    slices = std::max(3, slices);
    stacks = std::max(2, stacks);
    for (int i = 0; i <= stacks; ++i) {
        float v = static_cast<float>(i) / static_cast<float>(stacks);
        // Theta runs from 0 at the top pole to pi at the bottom, so v grows downwards. With 12
        // stacks there are 13 rings.
        float theta = v * Math::PI;
        float st = std::sin(theta), ct = std::cos(theta);
        AddRing(
            *m, ct * radius, st * radius,
            [&](float phi) { return Vec3(std::cos(phi) * st, ct, std::sin(phi) * st); }, v, slices);
    }
    ConnectRings(*m, 0, stacks + 1, slices);
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreateCapsule(float radius, float height, int slices, int capStacks) {
    auto m = std::make_shared<Mesh>("Capsule");
    slices = std::max(3, slices);
    capStacks = std::max(1, capStacks);
    // Half the length of the straight part: height 2 and radius 0.5 leave 0.5. A height below the
    // diameter gives 0, which makes the shape a sphere of the given radius.
    const float half = std::max(0.0f, height * 0.5f - radius);
    const int rings = 2 * (capStacks + 1);
    for (int i = 0; i < rings; ++i) {
        bool upper = i <= capStacks;
        // With 6 cap stacks, rings 6 and 7 both get k = 6, one raised by half and the other
        // lowered; the band between them is the straight side. Ring 13 gets k = 12, the bottom
        // pole.
        int k = upper ? i : i - 1;  // the two equator rings share theta = pi/2
        float theta = static_cast<float>(k) / static_cast<float>(2 * capStacks) * Math::PI;
        float st = std::sin(theta), ct = std::cos(theta);
        float y = ct * radius + (upper ? half : -half);
        float v = 0.5f - y / std::max(height, 1e-6f);
        AddRing(
            *m, y, st * radius, [&](float phi) { return Vec3(std::cos(phi) * st, ct, std::sin(phi) * st); },
            v, slices);
    }
    ConnectRings(*m, 0, rings, slices);
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int slices) {
    auto m = std::make_shared<Mesh>("Cylinder");
    slices = std::max(3, slices);
    const float h = height * 0.5f;
    auto side = [](float phi) { return Vec3(std::cos(phi), 0, std::sin(phi)); };
    AddRing(*m, h, radius, side, 0.0f, slices);
    AddRing(*m, -h, radius, side, 1.0f, slices);
    ConnectRings(*m, 0, 2, slices);
    AddCap(*m, h, radius, 1, slices);
    AddCap(*m, -h, radius, -1, slices);
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreateCone(float radius, float height, int slices) {
    auto m = std::make_shared<Mesh>("Cone");
    slices = std::max(3, slices);
    const float h = height * 0.5f;
    // The side's normal leans up by the slope of the cone.
    const float len = std::sqrt(height * height + radius * radius);
    // For radius 0.5 and height 1, ny is about 0.447 and nr about 0.894, a unit vector square to
    // the slope. The floor on len avoids dividing by zero.
    const float ny = radius / std::max(len, 1e-6f), nr = height / std::max(len, 1e-6f);
    auto side = [&](float phi) { return Vec3(std::cos(phi) * nr, ny, std::sin(phi) * nr); };
    AddRing(*m, -h, radius, side, 1.0f, slices);
    auto apexFirst = static_cast<uint32_t>(m->vertices.size());
    // The tip is repeated for each slice, with the normal and u of that slice's middle, since one
    // shared vertex could hold only one normal. The triangles below use s directly as an index
    // because the base ring was added first.
    for (int s = 0; s < slices; ++s) {
        float u = (static_cast<float>(s) + 0.5f) / static_cast<float>(slices);
        AddVertex(*m, Vec3(0, h, 0), side(u * 2.0f * Math::PI), Vec2(u, 0));
    }
    for (int s = 0; s < slices; ++s)
        AddTriangle(*m, static_cast<uint32_t>(s), static_cast<uint32_t>(s) + 1,
                    apexFirst + static_cast<uint32_t>(s));
    AddCap(*m, -h, radius, -1, slices);
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::CreatePlane(const Vec2& size) {
    auto m = std::make_shared<Mesh>("Plane");
    const Vec2 h = size * 0.5f;
    const Vec3 up(0, 1, 0);
    AddVertex(*m, Vec3(-h.x, 0, h.y), up, Vec2(0, 0));
    AddVertex(*m, Vec3(h.x, 0, h.y), up, Vec2(1, 0));
    AddVertex(*m, Vec3(h.x, 0, -h.y), up, Vec2(1, 1));
    AddVertex(*m, Vec3(-h.x, 0, -h.y), up, Vec2(0, 1));
    AddTriangle(*m, 0, 1, 2);
    AddTriangle(*m, 0, 2, 3);
    return Finish(m);
}

}  // namespace bf
