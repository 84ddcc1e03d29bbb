/*
 * Works out the tube cut along a camera's line of sight and tells which points and objects it
 * touches. Window() derives the tube afresh from the current transforms, Removes() tests points
 * against it and Cuts() chooses by hierarchy. Awake and OnDestroy enroll and withdraw the
 * component with the renderer.
 */
#include "engine/render/SeeThrough.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace bf {

bool CutWindow::Removes(const Vec3& p) const {
    if (!on) return false;
    const Vec3 axis = to - from;
    const float length = glm::length(axis);
    if (length <= 1e-4f) return false;
    const Vec3 dir = axis / length;
    const float t = glm::dot(p - from, dir);
    if (t <= 0 || t >= length) return false;
    return glm::length(p - from - dir * t) < radius - softEdge;
}

CutWindow SeeThrough::Window() const {
    CutWindow w;
    if (!target || !isActiveAndEnabled()) return w;
    const Vec3 eye = transform()->position();
    const Vec3 aim = target->position() + targetOffset;
    const Vec3 axis = aim - eye;
    const float length = glm::length(axis);
    if (length <= stopShort + 1e-3f) return w;
    w.on = true;
    w.from = eye;
    // With the aim 10 away and stopShort 0.5 the factor is 0.95, which ends the tube 9.5 from the
    // eye.
    w.to = eye + axis * ((length - stopShort) / length);
    w.radius = radius;
    // Capped so that the fully cut core, radius - softEdge, cannot go negative.
    w.softEdge = std::min(softEdge, radius);
    return w;
}

bool SeeThrough::Cuts(const Transform* t) const {
    auto under = [t](const Transform* root) { return root && t && (t == root || t->IsChildOf(root)); };
    return !under(target) || under(carried);
}

void SeeThrough::Awake() {
    gameObject()->world()->Get<Renderer>().Register(this);
}
void SeeThrough::OnDestroy() {
    if (Renderer* r = gameObject()->world()->TryGet<Renderer>()) r->Unregister(this);
}

}  // namespace bf
