#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace bf {
class Camera;
class Text;
}  // namespace bf

namespace bf::game {

// One pooled floating text in the world: it rises, fades out, and is free again when the rise
// ends. UIManager.ShowFloatingText hands them out.
class FloatingUI : public Component {
  public:
    static constexpr float RISE = 50.0f;  // canvas units over the whole duration

    Text* text = nullptr;  // a child of this object
    bool inUse = false;

    void Initialize(const std::string& label, float duration = 0.5f, float fontSize = 5, float fadeDelay = 0);
    void LateUpdate() override;

  private:
    Tween colorTween;
    Tween moveTween;
    Camera* targetCamera = nullptr;
};

}  // namespace bf::game
