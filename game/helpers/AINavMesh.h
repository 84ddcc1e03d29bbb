#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/core/AIData.h"

namespace bf::game {

class FossilCollectible;
class Level;
class SubmissionCheckPoint;

// A hired helper digging on its own. Stub: only what the dig sites call so far; the behaviour
// arrives with the helpers' own work.
class AINavMesh : public Component {
  public:
    int myShopIndex = -1;               // the helper's slot in its site's helper shop
    int currentCollectibleCounter = 0;  // bones in the helper's bag
    bool digging = false;               // still at work in the pit
    AIData myData;

    // The name for its tag: its slot's name in its data (empty when the slot has none).
    std::string GetMyName() const;

    // Sets the helper's data and slot, its carry capacity and speed.
    void SetMyData(const AIData& data, int botIndex);
    // Chooses the science lab (true) or the earn-money station as the delivery point.
    void OnHelperUIChange(bool goToMonument);
    // The helper's body touched a dirt block.
    void OnReachDirt();
    // The helper reached the top of a ladder.
    void OnReachTopLadder();
    // A bone touched the helper's pick-up volume.
    void OnCollect(FossilCollectible* collectible);
    // Hands the bag's bones to an earn-money station one by one; callBack runs for each.
    void EarnMoney(Transform* target, int perBone, std::function<void()> callBack);
    // Donates the bag's bones to a science lab one by one.
    void PayMonument(SubmissionCheckPoint* monument, std::function<void()> callBack);
    // Sets an animator trigger.
    void SetAnimation(const std::string& trigger);
};

}  // namespace bf::game
