#pragma once
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace bf {

// The sun: a directional light shining along its object's forward, and the ambient light that
// fills the shade. The first enabled light lights the scene.
class Light : public Component {
  public:
    Color color = Colors::WHITE;
    float intensity = 1.0f;
    Color ambientColor{0.45f, 0.45f, 0.5f, 1.0f};

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bf
