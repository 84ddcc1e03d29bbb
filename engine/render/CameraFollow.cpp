#include "engine/render/CameraFollow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/CameraZone.h"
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

const CameraZone* CameraFollow::Zone() const {
    if (!target) return nullptr;
    const Renderer* r = gameObject()->world()->TryGet<Renderer>();
    return r ? r->ZoneAt(target->position()) : nullptr;
}

Vec3 CameraFollow::WantedPosition() const {
    return WantedPosition(Zone());
}

Quat CameraFollow::WantedRotation() const {
    const CameraZone* zone = Zone();
    return WantedRotation(zone, WantedPosition(zone));
}

Quat CameraFollow::FixedRotation() const {
    // The angles rarely change: they are turned into a rotation when they do.
    if (std::memcmp(&viewAngles, &fixedAngles_, sizeof(Vec3)) != 0) {
        fixedAngles_ = viewAngles;
        fixed_ = Math::Euler(viewAngles);
    }
    return fixed_;
}

Vec3 CameraFollow::WantedPosition(const CameraZone* zone) const {
    if (!target) return transform()->position();
    Vec3 p = target->position() + offset;
    if (zone) {
        const Bounds b = zone->HeldBounds();
        p.x = std::clamp(p.x, b.min().x, b.max().x);
        p.z = std::clamp(p.z, b.min().z, b.max().z);
    }
    return p;
}

Quat CameraFollow::WantedRotation(const CameraZone* zone, const Vec3& from) const {
    const Quat fixed = FixedRotation();
    if (!target || !zone) return fixed;
    // Held over a zone, the camera keeps looking at the point its fixed angles would aim at:
    // where its unconfined line of sight meets the target's height, kept inside the zone too (a
    // target by a shaft's far wall is looked down at, not the wall past it).
    const Vec3 forward = fixed * Math::FORWARD;
    if (forward.y > -1e-4f) return fixed;
    const Vec3 unconfined = target->position() + offset;
    Vec3 aim = unconfined + forward * ((unconfined.y - target->position().y) / -forward.y);
    const Bounds b = zone->HeldBounds();
    aim.x = std::clamp(aim.x, b.min().x, b.max().x);
    aim.z = std::clamp(aim.z, b.min().z, b.max().z);
    const Vec3 look = aim - from;
    if (glm::length(glm::cross(look, Math::UP)) <= 1e-5f) return fixed;
    return Math::LookRotation(look);
}

void CameraFollow::Aim(float share) {
    const CameraZone* zone = lookAtTarget ? nullptr : Zone();
    Aim(share, zone, lookAtTarget ? Vec3(0.0f) : WantedPosition(zone));
}

void CameraFollow::Aim(float share, const CameraZone* zone, const Vec3& wanted) {
    if (lookAtTarget && target) {
        // Seen from straight above or below, the look-at has no up: keep the last rotation.
        if (glm::length(glm::cross(target->position() - transform()->position(), Math::UP)) > 1e-5f)
            transform()->LookAt(target->position());
    } else if (!lookAtTarget) {
        const Quat goal = WantedRotation(zone, wanted);
        transform()->SetRotation(share >= 1.0f ? goal : Math::Slerp(transform()->rotation(), goal, share));
    }
}

void CameraFollow::Snap() {
    transform()->SetPosition(WantedPosition());
    Aim(1.0f);
}

void CameraFollow::LateUpdate() {
    // The zone holding the target and where the camera belongs are found once a frame: moving
    // the camera changes neither.
    const CameraZone* zone = Zone();
    const Vec3 wanted = WantedPosition(zone);
    float t = 1.0f;
    if (target) {
        const float dt = gameObject()->world()->deltaTime();
        t = followSharpness > 0 ? 1.0f - std::exp(-followSharpness * dt) : 1.0f;
        transform()->SetPosition(glm::mix(transform()->position(), wanted, t));
    }
    Aim(t, zone, wanted);
}

}  // namespace bf
