/*
 * Maps world points to screen pixels and back, reading the size from Screen on each call so a
 * resize needs no notice. The way out runs through the view and projection matrices, the divide by
 * w and a y flip; the way back uses the tangent of half the view angle instead of inverting
 * matrices. Enabling registers the camera with the world's Renderer, which main() asks for its
 * choice.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace bf {

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    Renderer* r = w->TryGet<Renderer>();
    return r ? r->mainCamera() : nullptr;
}

int Camera::pixelWidth() const {
    return std::max(1, Screen::width);
}
int Camera::pixelHeight() const {
    return std::max(1, Screen::height);
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The object's scale is left out, so it cannot distort view depths.
    Mat4 camToWorld = glm::translate(Mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(camToWorld);
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
    float n = std::max(1e-4f, nearClipPlane);
    // Near stays above zero and far beyond near, or the projection would divide by zero.
    float f = std::max(n * 1.001f, farClipPlane);
    return glm::perspectiveLH_NO(fieldOfView * Math::DEG2RAD, aspectRatio, n, f);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec4 cam = worldToCameraMatrix() * Vec4(world, 1.0f);
    Vec4 clip = projectionMatrix() * cam;
    // A point level with the camera has w = 0. Behind it w stays negative, which mirrors x and y,
    // so callers should check z.
    float w = std::abs(clip.w) < 1e-8f ? 1e-8f : clip.w;
    Vec2 ndc(clip.x / w, clip.y / w);
    return Vec3((ndc.x + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
                (1.0f - ndc.y) * 0.5f * static_cast<float>(pixelHeight()), cam.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    Vec2 ndc(screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f,
             1.0f - screen.y / static_cast<float>(pixelHeight()) * 2.0f);
    float tanHalf = std::tan(fieldOfView * Math::DEG2RAD * 0.5f);
    // At a 90 degree view tanHalf is 1, so the top edge at depth 10 is 10 units up.
    Vec3 cam(ndc.x * screen.z * tanHalf * aspect(), ndc.y * screen.z * tanHalf, screen.z);
    return transform()->position() + transform()->rotation() * cam;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    Vec3 nearPoint = ScreenToWorldPoint(Vec3(screen, nearClipPlane));
    Vec3 farPoint = ScreenToWorldPoint(Vec3(screen, nearClipPlane + 1.0f));
    return Ray(nearPoint, farPoint - nearPoint);
}

void Camera::OnEnable() {
    gameObject()->world()->Get<Renderer>().Register(this);
}
void Camera::OnDisable() {
    if (Renderer* r = gameObject()->world()->TryGet<Renderer>()) r->Unregister(this);
}

}  // namespace bf
