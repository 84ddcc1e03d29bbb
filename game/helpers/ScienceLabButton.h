#pragma once
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace bf {
class Button;
class Image;
}  // namespace bf

namespace bf::game {

class HelperUI;

// A shop entry's route button: on sends the slot's helper to the science lab, off to the
// earn-money station.
class ScienceLabButton : public Component {
  public:
    Button* scienceButton = nullptr;
    Image* buttonImage = nullptr;  // shows onSprite or offSprite
    bool isOn = false;
    SpriteRef onSprite, offSprite;
    HelperUI* owner = nullptr;

    void Initialize(HelperUI* entry);
    void OnClick();
    void SetState(bool monumentRoute);

  private:
    void Show();
};

}  // namespace bf::game
