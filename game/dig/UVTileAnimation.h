#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bf {
class MeshRenderer;
}

namespace bf::game {

// Scrolls a texture across a surface: flowing water, drifting clouds. The offset keeps growing;
// the texture's tiling wraps it.
class UVTileAnimation : public Component {
  public:
    Vec2 uvAnimationRate{1.0f, 0.0f};  // texture units per second
    MeshRenderer* myRenderer = nullptr;  // the object's own renderer when not set
    std::string textureName = "_MainTex";
    Vec2 uvOffset{0.0f};
    bool isOn = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};

}  // namespace bf::game
