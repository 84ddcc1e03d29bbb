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
