#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "game/core/EarnMoneyDinoData.h"
#include "game/core/ScienceLabData.h"

namespace bf::game {

class Level;

// A place on a dig site's surface where bones or gold are handed over; its mode is chosen by
// its flags. Stub: only what the dig sites call so far; the behaviour arrives with the
// checkpoints' own work.
class SubmissionCheckPoint : public Component {
  public:
    bool earnMoney = false;
    bool adsStation = false;
    bool unlock = false;
    bool helperHub = false;
    bool petHub = false;
    bool monument = false;
    bool unlockLevel = false;
    int32_t moneyEarnPerBone = 1;
    bool unlocked = false;
    bool isMaxLevelUnlocker = false;  // a level unlocker with no further site to open

    // Sets the bone dinosaur of an earn-money station.
    void SetMyEarnMoneyDinoData(const EarnMoneyDinoData& data);
    // Turns a level unlocker into one with no further site to open.
    void SetLevelUnlockerMaxLevel();
    // Sets the dinosaur a science lab assembles.
    void SetMyScienceLabData(const ScienceLabData& data);
    // Prepares the checkpoint for its site.
    void Initialize(Level* level, int levelIndex);
    // Restores a saved unlock and partial payment.
    void LoadUnlocked(bool isUnlocked, int amtUnlockSave);
    // Restores a saved running amount.
    void LoadCollectibleAmt(int amt);
    // Raises the station's pay after the site's live dinosaur is finished.
    void GainMonumentBoost(int extraMultiplier);
};

}  // namespace bf::game
