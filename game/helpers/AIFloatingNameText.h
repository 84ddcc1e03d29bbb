#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace bf {
class Camera;
class GameObject;
class Text;
}  // namespace bf

namespace bf::game {

// The name tag floating over a helper; it faces the camera and follows its helper.
class AIFloatingNameText : public Component {
  public:
    Text* aiNameText = nullptr;

    void Initialize(GameObject* followTarget, const std::string& name);
    void LateUpdate() override;

  private:
    ObjectRef target;
    Camera* targetCamera = nullptr;
    bool _start = false;
};

}  // namespace bf::game
