#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace bf::game {

// The "level up" text over the character: whenever it is shown it rises for a second from its
// starting place, hides itself and runs its end action (which opens the level-up panel).
class LevelUpTextAnimation : public Component {
  public:
    static constexpr float RISE = 2.0f;
    static constexpr float SECONDS = 1.0f;

    void Initialize(std::function<void()> callBack);
    void OnEnable() override;

  private:
    Tween animTween;
    Vec3 oriPos{0.0f, 10.0f, -70.0f};
    std::function<void()> levelUpUICallBack;
};

}  // namespace bf::game
