/*
 * Gathers triangles into parts, one for each run of shapes sharing a texture. SetTexture only
 * records the texture; the Add methods fetch their part through Current, which opens a new one
 * when needed. Clear resets the count but keeps the parts' storage.
 */
#include "engine/ui/UIMesh.h"

namespace bf {

void UIMesh::SetTexture(const Texture* texture) {
    texture_ = texture;
}

UIMesh::Part& UIMesh::Current() {
    // Only the last part is compared, so textures A, B, A give three parts and the adding order
    // survives.
    if (used_ > 0 && parts_[used_ - 1].texture == texture_) return parts_[used_ - 1];
    if (used_ == parts_.size()) parts_.emplace_back();
    Part& p = parts_[used_++];
    p.texture = texture_;
    p.vertices.clear();
    p.indices.clear();
    return p;
}

void UIMesh::AddQuad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], const Color& color) {
    Part& p = Current();
    auto base = static_cast<uint32_t>(p.vertices.size());
    for (int i = 0; i < 4; ++i) p.vertices.push_back({corners[i], uvs[i], color});
    // Indices are relative to the part: a second quad has base 4 and adds 4 5 6, 4 6 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) p.indices.push_back(base + i);
}

void UIMesh::AddRect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& color) {
    const Vec2 corners[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    const Vec2 uvs[4] = {{uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}};
    AddQuad(corners, uvs, color);
}

void UIMesh::AddFan(const std::vector<Vertex>& fan) {
    // Returning before Current avoids opening an empty part.
    if (fan.size() < 3) return;
    Part& p = Current();
    auto base = static_cast<uint32_t>(p.vertices.size());
    p.vertices.insert(p.vertices.end(), fan.begin(), fan.end());
    for (uint32_t i = 1; i + 1 < fan.size(); ++i) {
        p.indices.push_back(base);
        p.indices.push_back(base + i);
        p.indices.push_back(base + i + 1);
    }
}

void UIMesh::Clear() {
    used_ = 0;
    texture_ = nullptr;
}

size_t UIMesh::vertexCount() const {
    size_t n = 0;
    // Parts past `used_` may still hold old vertices.
    for (size_t i = 0; i < used_; ++i) n += parts_[i].vertices.size();
    return n;
}

}  // namespace bf
