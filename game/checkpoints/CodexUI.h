#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "game/core/LevelData.h"

namespace bf {
class Image;
class Text;
}  // namespace bf

namespace bf::game {

// One card of the codex: a dig site's bone dinosaur on the fossil page, its live dinosaur on the
// dinosaur page. A question mark until that dinosaur is complete; a newly completed one flashes
// from the question mark to its picture.
class CodexUI : public Component {
  public:
    static constexpr float FLASH_AFTER = 0.25f;
    static constexpr float FLASH_FADE_DELAY = 0.1f;
    static constexpr float FLASH_FADE_SECONDS = 0.5f;
    static inline const char* UNKNOWN_NAME = "?";

    Text* dinoName = nullptr;
    Image* dinoIMG = nullptr;
    Image* unknownIMG = nullptr;
    Image* bgIMG = nullptr;
    Image* nameFlashIMG = nullptr;
    Image* dinoFlashIMG = nullptr;
    SpriteRef fossilSpriteBG;
    SpriteRef dinoSpriteBG;
    LevelData levelDataRef;  // its own copy of the site's record

    void Initialize(const LevelData& data);
    void Show(bool animating, bool unlocked, bool isFossil);

  private:
    void Locked();
    void Unlocked();
    Routine FlashIn();
    RoutineHandle flashRoutine;
    Tween nameFade;
    Tween dinoFade;
};

}  // namespace bf::game
