#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace bf::game {
class SubmissionCheckPoint;
}

namespace bf::content {

// The checkpoints' prices and texts as a designer tuned them. On the first site the helper hub
// (25) and the level unlocker (300) have fixed prices; the rest grows from these bases site by
// site. A new player's first site takes a few minutes: a full bag of 30 bones sells for 30
// gold, the helper hub is bought after the first bag, the science lab after about eight more
// (its 250 is where the first-time guidance leads), and the station's bone dinosaur fills up
// about when the 300 for the next site are together.
struct CheckPointTuning {
    int32_t firstSiteHelperUnlockCost = 25;   // the helper hub on the first site
    int32_t helperUnlockCostBase = 100;       // 400, 800, 1600 on sites 1 to 3
    int32_t petHubUnlockCostBase = 100;       // 150, 225, 337, 506
    int32_t firstSiteLevelUnlockCost = 300;   // the second site, paid on the first
    int32_t unlockLevelUnlockCostBase = 400;  // 1133, 2039, 3671 on sites 1 to 3
    std::vector<int32_t> monumentUnlockPrice{250, 1200, 3000, 7000};
    int32_t monumentRewardMultiplier = 2;  // a completed lab doubles its site's bone price
    int32_t goldToMaxDinosaurBase = 250;   // full at 300 gold on the first site, grown at 375
};
const CheckPointTuning& CheckPointPrices();

// What the stations and labs say in their bubbles (a random one each time).
const std::vector<std::string>& StationSpeech();
const std::vector<std::string>& ScienceLabSpeech();

// Gives a checkpoint placed on a site, its mode already set, everything its mode needs: its
// trigger volume, its model, its price display and pop-ups, its speech bubble, its texts and
// prices. Earn-money and ads stations get their price tags and the bone dinosaur's plinth; the
// ads station a volume around it that offers double; the hubs their buildings, shown once they
// are paid for, and their shop entrances; the science lab its closed building; the level
// unlocker its barrier and the curator who stands there on the last site.
void DressCheckPoint(World& world, game::SubmissionCheckPoint& checkPoint);

}  // namespace bf::content
