/*
 * Works out a box's eight world corners and twelve outward-wound triangles from its size, center
 * and transform, afresh on each call; changing the size only marks the shape for rebuilding.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace bf {

void BoxCollider::SetSize(const Vec3& s) {
    if (size_ == s) return;
    size_ = s;
    MarkShapeChanged();
}

std::array<Vec3, 8> BoxCollider::GetWorldCorners() const {
    Mat4 m = ShapeToWorld();
    Vec3 h = size_ * 0.5f;
    std::array<Vec3, 8> out;
    for (int i = 0; i < 8; ++i) {
        // Index 5 (binary 101) gives (h.x, -h.y, h.z). FACES depends on this numbering.
        Vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        out[static_cast<size_t>(i)] = Vec3(m * Vec4(local, 1.0f));
    }
    return out;
}

void BoxCollider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    // Faces as corner quads, each wound outwards for a box that is not mirrored.
    static constexpr int FACES[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                                        {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    auto corners = GetWorldCorners();
    Vec3 s = transform()->lossyScale() * size_;
    // One or three negative factors turn the box inside out, two cancel. The size counts as well,
    // since SetSize accepts negative values.
    bool mirrored = s.x * s.y * s.z < 0.0f;
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), corners.begin(), corners.end());
    for (const auto& f : FACES) {
        int q[4] = {f[0], f[1], f[2], f[3]};
        // Reverses the winding: 1, 3, 7, 5 becomes 1, 5, 7, 3.
        if (mirrored) std::swap(q[1], q[3]);
        for (int t : {q[0], q[1], q[2], q[0], q[2], q[3]}) indices.push_back(base + t);
    }
}

}  // namespace bf
