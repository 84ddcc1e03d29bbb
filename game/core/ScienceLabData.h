#pragma once
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace bf::game {

// The dinosaur a dig site's science lab assembles and then releases. A copy shares the
// templates and the sprite.
struct ScienceLabData {
    std::string dinosaurName;
    int32_t bonesToComplete = 0;
    // The model that fills up inside the lab.
    TemplateRef dinosaurLabPrefab;
    // The live dinosaur released when the lab is finished.
    TemplateRef dinosaurAIPrefab;
    SpriteRef dinoSprite;
    float kneeStartFill = 0;
    float startDinofillAmt = 0;
    float maxDinofillAmt = 0;
};

}  // namespace bf::game
