#pragma once
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace bf {

// A strip of camera-facing quads through a list of points, from startWidth/startColor at the
// first point to endWidth/endColor at the last. Drawn with alpha blending after the opaque scene.
class LineRenderer : public Component {
  public:
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Colors::WHITE;
    Color endColor = Colors::WHITE;
    // Points in world space; otherwise in the object's local space.
    bool useWorldSpace = true;
    // Optional: its main texture and colour tint the line (its shader kind is not used).
    MaterialRef material;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin; negative counts are 0.
    void SetPositionCount(int count);
    // Out-of-range indices are refused with a log line.
    void SetPosition(int index, const Vec3& position);
    Vec3 GetPosition(int index) const;
    // Replaces every point (and the count).
    void SetPositions(std::span<const Vec3> positions);
    const std::vector<Vec3>& positions() const { return positions_; }
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(const Color& c) { startColor = endColor = c; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<Vec3> positions_;
};

}  // namespace bf
