/*
 * Collects triangles in local space and hands them out in world space. The Add calls append to the
 * same two arrays and shift their indices by the vertex count found on entry, so several shapes
 * can share one component. Bounds and world triangles are worked out from the transform at the
 * time of the call.
 */
#include "engine/nav/NavMeshSourceGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavBuildInput.h"

namespace bf {

void NavMeshSourceGeometry::AddBox(const Vec3& c, const Vec3& size) {
    Vec3 h = size * 0.5f;
    int base = static_cast<int>(vertices.size());
    // Corner 6, binary 110, becomes (-h.x, +h.y, +h.z).
    for (int i = 0; i < 8; ++i)
        vertices.push_back(c + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    // Corner i has x from bit 0, y from bit 1, z from bit 2; faces wound to face outwards.
    static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3},  // top (+y)
                                     {0, 1, 5}, {0, 5, 4},  // bottom (-y)
                                     {1, 3, 7}, {1, 7, 5},  // +x
                                     {0, 4, 6}, {0, 6, 2},  // -x
                                     {4, 5, 7}, {4, 7, 6},  // +z
                                     {0, 2, 3}, {0, 3, 1}};  // -z
    for (auto& f : faces)
        for (int k : f) indices.push_back(base + k);
}

void NavMeshSourceGeometry::AddQuad(const Vec3& c, const Vec2& size) {
    Vec2 h = size * 0.5f;
    int base = static_cast<int>(vertices.size());
    vertices.push_back(c + Vec3(-h.x, 0, -h.y));
    vertices.push_back(c + Vec3(-h.x, 0, h.y));
    vertices.push_back(c + Vec3(h.x, 0, h.y));
    vertices.push_back(c + Vec3(h.x, 0, -h.y));
    // The order 0, 1, 2 gives a normal along +y, so the quad faces up; size.y is its extent along
    // z.
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
}

void NavMeshSourceGeometry::Clear() {
    vertices.clear();
    indices.clear();
}

// Without vertices bmin and bmax stay untouched. Vertices that no index uses count as well.
bool NavMeshSourceGeometry::WorldBounds(Vec3& bmin, Vec3& bmax) const {
    if (vertices.empty()) return false;
    Mat4 m = gameObject()->transform()->localToWorldMatrix();
    bmin = bmax = Vec3(m * Vec4(vertices[0], 1.0f));
    for (const Vec3& v : vertices) {
        Vec3 w(m * Vec4(v, 1.0f));
        bmin = glm::min(bmin, w);
        bmax = glm::max(bmax, w);
    }
    return true;
}

void NavMeshSourceGeometry::AppendWorldTriangles(NavBuildInput& out, int resolvedArea) const {
    Mat4 m = gameObject()->transform()->localToWorldMatrix();
    const int n = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle with an index outside the array is dropped alone; the loop bound likewise
        // leaves out an incomplete triple at the end.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        out.AddTriangle(Vec3(m * Vec4(vertices[static_cast<size_t>(a)], 1.0f)),
                        Vec3(m * Vec4(vertices[static_cast<size_t>(b)], 1.0f)),
                        Vec3(m * Vec4(vertices[static_cast<size_t>(c)], 1.0f)), static_cast<uint8_t>(resolvedArea));
    }
}

}  // namespace bf
