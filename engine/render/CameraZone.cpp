/*
 * Gives a box around its object, whole or drawn in at the sides, and registers with the Renderer
 * while enabled so that CameraFollow can find it.
 */
#include "engine/render/CameraZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace bf {

Bounds CameraZone::WorldBounds() const {
    return Bounds{transform()->position() + center, size * 0.5f};
}

Bounds CameraZone::HeldBounds() const {
    // The inset narrows x and z on both sides. Size 4 with inset 3 would give a half size of -1;
    // the floor of 0 keeps min from passing max, which std::clamp in CameraFollow requires.
    const Vec3 half = size * 0.5f - Vec3(inset, 0.0f, inset);
    return Bounds{transform()->position() + center, glm::max(half, Vec3(0.0f))};
}

void CameraZone::OnEnable() {
    gameObject()->world()->Get<Renderer>().Register(this);
}
void CameraZone::OnDisable() {
    if (Renderer* r = gameObject()->world()->TryGet<Renderer>()) r->Unregister(this);
}

}  // namespace bf
