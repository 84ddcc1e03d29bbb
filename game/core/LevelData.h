#pragma once
#include "game/core/AIData.h"
#include "game/core/EarnMoneyDinoData.h"
#include "game/core/LevelTextureData.h"
#include "game/core/PetShopData.h"
#include "game/core/ScienceLabData.h"

namespace bf::game {

// How one dig site is set up. The level manager holds the master list; each site works on its
// own copy, which copies every sub-record by that record's own rules (so the copy's helper
// slots start not hired, and its pets are the master's pets).
struct LevelData {
    EarnMoneyDinoData earnMoneyDinoData;
    AIData levelAIData;
    PetShopData levelPetShopData;
    ScienceLabData levelScienceLabData;
    LevelTextureData levelTextureData;
    // Set once the site's bone dinosaur was completed and that was logged; restored from the
    // save file.
    bool loggedDinoEvent = false;
};

}  // namespace bf::game
