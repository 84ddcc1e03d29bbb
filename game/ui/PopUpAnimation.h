#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace bf {
class RectTransform;
}

namespace bf::game {

// A pop-up that springs open whenever it is shown, and closes from code with Disable.
class PopUpAnimation : public Component {
  public:
    static constexpr float SECONDS = 0.5f;

    RectTransform* rectTransform = nullptr;

    void OnEnable() override;
    // Shows it: activates it (it pops in), or, when it is still up but closing, stops the close
    // (and what waited for it) and pops it in again.
    void Show();
    // Shrinks it away from wherever it is; then runs callBack and hides the object (so the
    // callback may show other objects, but the pop-up itself ends hidden). A close asked for
    // while one runs starts again and runs both callbacks, the earlier first.
    void Disable(std::function<void()> callBack = nullptr);

  private:
    void Find();
    Tween openTween;
    Tween closeTween;
    std::function<void()> pendingClose;  // what runs when the running close ends
};

}  // namespace bf::game
