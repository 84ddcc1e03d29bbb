#include "engine/render/CameraFollow.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace bf {

void CameraFollow::Awake() {
    gameObject()->world()->Get<Renderer>().Register(this);
}

void CameraFollow::OnDestroy() {
    if (Renderer* r = gameObject()->world()->TryGet<Renderer>()) r->Unregister(this);
}

void CameraFollow::Start() {
    Snap();
}

Vec3 CameraFollow::WantedPosition() const {
    return target ? target->position() + offset : transform()->position();
}

void CameraFollow::Aim() {
    if (lookAtTarget && target) {
        // Seen from straight above or below, the look-at has no up: keep the last rotation.
        if (glm::length(glm::cross(target->position() - transform()->position(), Math::UP)) > 1e-5f)
            transform()->LookAt(target->position());
    } else if (!lookAtTarget) {
        transform()->SetEulerAngles(viewAngles);
    }
}

void CameraFollow::Snap() {
    transform()->SetPosition(WantedPosition());
    Aim();
}

void CameraFollow::LateUpdate() {
    if (target) {
        const float dt = gameObject()->world()->deltaTime();
        const float t = followSharpness > 0 ? 1.0f - std::exp(-followSharpness * dt) : 1.0f;
        transform()->SetPosition(glm::mix(transform()->position(), WantedPosition(), t));
    }
    Aim();
}

}  // namespace bf
