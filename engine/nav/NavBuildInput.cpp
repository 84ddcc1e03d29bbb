/*
 * Gathers triangles into flat arrays. Both ways of adding append their vertices, offset the
 * indices past those already held and push one area per triangle, so areas stays parallel to tris.
 * Vertices are not merged, and Bounds scans them whether a triangle uses them or not.
 */
#include "engine/nav/NavBuildInput.h"

#include <algorithm>

namespace bf {

void NavBuildInput::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, uint8_t area) {
    int base = static_cast<int>(verts.size() / 3);
    for (const Vec3* v : {&a, &b, &c}) {
        verts.push_back(v->x);
        verts.push_back(v->y);
        verts.push_back(v->z);
    }
    tris.push_back(base);
    tris.push_back(base + 1);
    tris.push_back(base + 2);
    areas.push_back(area);
}

void NavBuildInput::AddMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                            uint8_t area) {
    // Taken before the vertices go in, so that local indices land on this mesh's own: with 12
    // floats held, base is 4 and index 2 becomes 6.
    const int base = static_cast<int>(verts.size() / 3);
    const int n = static_cast<int>(vertices.size());
    for (const Vec3& v : vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        tris.insert(tris.end(), {base + a, base + b, base + c});
        areas.push_back(area);
    }
}

bool NavBuildInput::Bounds(Vec3& bmin, Vec3& bmax) const {
    if (verts.empty()) return false;
    bmin = bmax = Vec3(verts[0], verts[1], verts[2]);
    for (size_t i = 0; i + 2 < verts.size(); i += 3) {
        Vec3 v(verts[i], verts[i + 1], verts[i + 2]);
        bmin = glm::min(bmin, v);
        bmax = glm::max(bmax, v);
    }
    return true;
}

}  // namespace bf
