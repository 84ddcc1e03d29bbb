/*
 * Holds the points of a line and keeps the component registered with the world's Renderer while
 * enabled. Index checks live here, so the stored vector is not read or written out of range.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace bf {

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<size_t>(std::max(0, count)), Vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer on '{}': point {} is outside its {} points", gameObject()->name, index,
                     positionCount());
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

// Unlike SetPosition, a bad index is not logged; it yields the origin.
Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vec3(0.0f);
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vec3> positions) {
    // The span must not view this line's own points, because assign cannot read from the vector it
    // is replacing.
    positions_.assign(positions.begin(), positions.end());
}

void LineRenderer::OnEnable() {
    gameObject()->world()->Get<Renderer>().Register(this);
}
void LineRenderer::OnDisable() {
    if (Renderer* r = gameObject()->world()->TryGet<Renderer>()) r->Unregister(this);
}

}  // namespace bf
