#pragma once
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace bf::game {

// Guides a first-time player from the first dig to the next site.
class TutorialManager : public Singleton<TutorialManager> {
  public:
    // Whether the player has finished the tutorial.
    bool tutorialCompleted = false;
    // The science lab was bought in the tutorial: guidance leads to its donation volume.
    bool step10 = false;

    void Awake() override;
    // Prepares the tutorial's markers.
    void Initialize();
    // Takes the saved tutorial milestones.
    void OnLoad(const TutorialSaveData& data);
    // Starts the first tutorial step of a new game.
    void DoStep1();
};

}  // namespace bf::game
