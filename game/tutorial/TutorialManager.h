#pragma once
#include <cstdint>

#include "engine/core/Routine.h"
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace bf::game {

class Player;
class PlayerController;

// Guides a first-time player from the first dig to the next site.
class TutorialManager : public Singleton<TutorialManager> {
  public:
    // The first-time player is led on when a sale ends with this much gold: to the helper hub,
    // to the science lab, to the next site.
    static constexpr int32_t HELPER_HUB_GOLD = 125;
    static constexpr int32_t SCIENCE_LAB_GOLD = 250;
    static constexpr int32_t NEXT_SITE_GOLD = 300;

    // Whether the player has finished the tutorial.
    bool tutorialCompleted = false;
    // The first load was collected: the next complete sale saves the selling milestone.
    bool step4 = false;
    // Waiting for the gold for the helper hub.
    bool step6 = false;
    // Waiting for the gold for the science lab.
    bool step8 = false;
    // (After a restart) the donation milestone is still open.
    bool step9 = false;
    // The science lab was bought in the tutorial: guidance leads to its donation volume.
    bool step10 = false;
    // Waiting for the gold for the next dig site.
    bool step11 = false;

    PlayerController* controllerRef = nullptr;
    Player* playerRef = nullptr;

    void Awake() override;
    // Takes the player controller and the player, in the game's start-up order.
    void Initialize();
    // Resumes at the last saved milestone (the first open one, in order).
    void OnLoad(const TutorialSaveData& data);
    // Starts the tutorial of a new game: the way to the pit.
    void DoStep1();
    // Runs on the player controller until the character hits dirt: the path goes; then the
    // first load is waited for (`step2`), or the wait for the dig back after a sale ends.
    Routine WaitHitDirt(bool step2);
    // Until the bag is full: then the first load is in (`step4`) and the helper hub's gold is
    // waited for (`step6`).
    Routine WaitFullCap();
};

}  // namespace bf::game
