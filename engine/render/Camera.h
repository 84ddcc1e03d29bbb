#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/render/Color.h"

namespace bf {

// A perspective camera looking along its object's forward. Screen points are in pixels of the
// drawable area (Screen), origin at the top-left corner, y down, like the pointer's.
// The main camera is the first enabled one tagged "MainCamera", else the first enabled one.
class Camera : public Component {
  public:
    static constexpr const char* MAIN_TAG = "MainCamera";

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.53f, 0.74f, 0.9f, 1.0f};
    // The 3D scene is drawn at most this many pixels high, keeping the window's shape, and
    // scaled up smoothly to the window; the screen UI is always drawn at the window's own
    // size, so text stays sharp. 0: the scene at the window's size.
    int maxRenderHeight = 0;

    // The main camera of the current world, or null.
    static Camera* main();

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // The game's left-handed frame goes straight into a left-handed projection: no axis flips.
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const { return projectionMatrix(aspect()); }
    Mat4 projectionMatrix(float aspect) const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // x, y in screen pixels; z is the distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The world point at screen (x, y) and z units in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // The ray from the near plane through a screen point.
    Ray ScreenPointToRay(const Vec2& screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bf
