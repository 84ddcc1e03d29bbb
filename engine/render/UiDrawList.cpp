/*
 * Gathers UI triangles into flat vertex and index arrays plus a list of commands, each naming a
 * run of indices drawn with one texture and state. Quads are turned into two triangles and go
 * through AddTriangles or AddWorldTriangles, which check the mesh, shift its indices and let the
 * private Append start or extend a command. Screen and world geometry have separate arrays, and
 * the clip stack affects the screen side alone. Command order is draw order, so commands are
 * merged just with their direct predecessor.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>

namespace bf {

namespace {
// A broken mesh from the UI is dropped whole, so no stray triangle reaches the screen.
bool IndicesFit(std::span<const uint32_t> indices, size_t vertexCount) {
    // An index count that is not a multiple of 3 would leave an unfinished triangle and shift the
    // ones that follow it in the same draw.
    if (indices.size() % 3 != 0) return false;
    for (uint32_t i : indices)
        if (i >= vertexCount) return false;
    return true;
}
}  // namespace

UiRect UiRect::Intersect(const UiRect& o) const {
    float x0 = std::max(x, o.x);
    float y0 = std::max(y, o.y);
    float x1 = std::min(x + width, o.x + o.width);
    float y1 = std::min(y + height, o.y + o.height);
    // Rectangles that do not meet would give a negative size, so it is held at 0: spans 0 to 10
    // and 15 to 20 give x0 = 15, x1 = 10 and width 0, which empty() reports.
    return UiRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void UiDrawList::PushClipRect(const UiRect& r) {
    // The stack stores rectangles already intersected with their parents, so its top is the whole
    // effective clip and popping restores the outer one.
    clipStack_.push_back(clipStack_.empty() ? r : clipStack_.back().Intersect(r));
}

void UiDrawList::PopClipRect() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

void UiDrawList::AddQuad(const UiRect& rect, const Color& color, const Texture* texture, const UiRect& uv) {
    const Vec2 corners[4] = {{rect.x, rect.y},
                             {rect.x + rect.width, rect.y},
                             {rect.x + rect.width, rect.y + rect.height},
                             {rect.x, rect.y + rect.height}};
    const Vec2 uvs[4] = {
        {uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
    AddQuad(corners, uvs, color, texture);
}

void UiDrawList::AddQuad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], const Color& color,
                         const Texture* texture) {
    const UiVertex v[4] = {{corners[0], uvs[0], color},
                           {corners[1], uvs[1], color},
                           {corners[2], uvs[2], color},
                           {corners[3], uvs[3], color}};
    // Two triangles share the diagonal from corner 0 to corner 2, so the corners must be given in
    // order round the quad.
    static constexpr uint32_t IDX[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(v, IDX, texture);
}

void UiDrawList::AddTriangles(std::span<const UiVertex> vertices, std::span<const uint32_t> indices,
                              const Texture* texture) {
    if (indices.empty()) return;
    bool clipped = !clipStack_.empty();
    UiRect clip = clipped ? clipStack_.back() : UiRect{};
    if (clipped && clip.empty()) return;  // wholly clipped away
    // Checked before anything is inserted, so a refused mesh leaves the arrays and commands as
    // they were.
    if (!IndicesFit(indices, vertices.size())) return;
    // Both offsets must be read before the arrays grow. For a second quad base is 4 and first is
    // 6: its indices become 4, 5, 6, 4, 6, 7, and its run of 6 starts at index 6.
    const auto base = static_cast<uint32_t>(vertices_.size());
    const auto first = static_cast<uint32_t>(indices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (uint32_t i : indices) indices_.push_back(base + i);
    Append(commands_, texture, clipped, clip, first, static_cast<uint32_t>(indices_.size()) - first);
}

void UiDrawList::AddWorldQuad(const Vec3 (&corners)[4], const Vec2 (&uvs)[4], const Color& color,
                              const Texture* texture) {
    const UiWorldVertex v[4] = {{corners[0], uvs[0], color},
                                {corners[1], uvs[1], color},
                                {corners[2], uvs[2], color},
                                {corners[3], uvs[3], color}};
    static constexpr uint32_t IDX[6] = {0, 1, 2, 0, 2, 3};
    AddWorldTriangles(v, IDX, texture);
}

void UiDrawList::AddWorldTriangles(std::span<const UiWorldVertex> vertices, std::span<const uint32_t> indices,
                                   const Texture* texture, bool onTop) {
    if (indices.empty() || !IndicesFit(indices, vertices.size())) return;
    const auto base = static_cast<uint32_t>(worldVertices_.size());
    const auto first = static_cast<uint32_t>(worldIndices_.size());
    worldVertices_.insert(worldVertices_.end(), vertices.begin(), vertices.end());
    for (uint32_t i : indices) worldIndices_.push_back(base + i);
    // World geometry is recorded as unclipped even while a clip rectangle is pushed.
    Append(worldCommands_, texture, false, UiRect{}, first,
           static_cast<uint32_t>(worldIndices_.size()) - first, onTop);
}

void UiDrawList::Append(std::vector<Command>& cmds, const Texture* texture, bool clipped, const UiRect& clip,
                        uint32_t firstIndex, uint32_t count, bool onTop) {
    if (count == 0) return;
    if (!cmds.empty()) {
        Command& last = cmds.back();
        // An unclipped command's rectangle carries no meaning, so it is compared just when both
        // are clipped.
        bool sameClip = last.clipped == clipped &&
                        (!clipped || (last.clip.x == clip.x && last.clip.y == clip.y &&
                                      last.clip.width == clip.width && last.clip.height == clip.height));
        // The runs must also touch: a command covering 0 to 5 takes in a run that starts at 6 and
        // then counts 12 indices.
        if (last.texture == texture && sameClip && last.onTop == onTop &&
            last.firstIndex + last.indexCount == firstIndex) {
            last.indexCount += count;
            return;
        }
    }
    cmds.push_back(Command{texture, clipped, clip, firstIndex, count, onTop});
}

void UiDrawList::Append(const UiDrawList& other) {
    const auto base = static_cast<uint32_t>(vertices_.size());
    const auto first = static_cast<uint32_t>(indices_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    for (uint32_t i : other.indices_) indices_.push_back(base + i);
    // The other list's clips are taken over as recorded, without intersecting them with this
    // list's current clip. Passing each command through the private Append lets the first one join
    // this list's last command when their state matches.
    for (const Command& c : other.commands_)
        Append(commands_, c.texture, c.clipped, c.clip, first + c.firstIndex, c.indexCount);
    const auto worldBase = static_cast<uint32_t>(worldVertices_.size());
    const auto worldFirst = static_cast<uint32_t>(worldIndices_.size());
    worldVertices_.insert(worldVertices_.end(), other.worldVertices_.begin(), other.worldVertices_.end());
    for (uint32_t i : other.worldIndices_) worldIndices_.push_back(worldBase + i);
    for (const Command& c : other.worldCommands_)
        Append(worldCommands_, c.texture, false, UiRect{}, worldFirst + c.firstIndex, c.indexCount, c.onTop);
}

// The clip stack is emptied too, so a push left without its pop cannot clip the next frame.
// Clearing vectors keeps their capacity, which spares allocations when the list is refilled.
void UiDrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clipStack_.clear();
    worldVertices_.clear();
    worldIndices_.clear();
    worldCommands_.clear();
}

}  // namespace bf
