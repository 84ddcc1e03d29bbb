#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace bf::game {

// The bone dinosaur shown at a dig site's earn-money station. A copy shares the model template
// and the sprite.
struct EarnMoneyDinoData {
    // Fill-marker height from which filling heads for maxDinofillAmt once bones arrive.
    float kneeStartFill = 0;
    // Fill-marker height while nothing has been handed in.
    float startDinofillAmt = 0;
    // Fill-marker height of the full model.
    float maxDinofillAmt = 0;
    TemplateRef dinosaurSubmissionPrefab;
    // The dinosaur's bones as the codex shows them.
    SpriteRef dinoBoneSprite;
};

}  // namespace bf::game
