/*
 * Tracks a first-time player's progress as step flags, plus two routines that wait on the player.
 * Initialize must run before OnLoad or DoStep1, since without the controller the path is silently
 * not shown. OnLoad turns the saved milestones into at most one waiting flag. In play, WaitHitDirt
 * can hand over to WaitFullCap, which raises the flags for the first sale.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/core/Log.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

namespace bf::game {

void TutorialManager::Awake() {
    RegisterSingleton();
}

void TutorialManager::Initialize() {
    controllerRef = PlayerController::instance();
    playerRef = Player::instance();
}

void TutorialManager::OnLoad(const TutorialSaveData& data) {
    // A restored tutorial restarts no routine but through DoStep1; these two are never saved.
    step4 = false;
    step10 = false;
    step6 = step8 = step9 = step11 = false;
    tutorialCompleted = false;
    // The first open milestone wins, so the order of the tests matters: with earnMoneyTute and
    // unlockShopTute saved and unlockScienceLab open, only step8 is set, whatever the later ones
    // hold.
    if (data.tutorialCompleted) {
        tutorialCompleted = true;
    } else if (!data.earnMoneyTute) {
        DoStep1();
    } else if (!data.unlockShopTute) {
        step6 = true;
    } else if (!data.unlockScienceLab) {
        step8 = true;
    } else if (!data.donateScienceLab) {
        step9 = true;
    } else if (!data.unlockNewLevel) {
        step11 = true;
    }
    Log::Info("tutorial: {}", tutorialCompleted ? "completed"
                              : step6           ? "saving for the helper hub"
                              : step8           ? "saving for the science lab"
                              : step9           ? "donating to the science lab"
                              : step11          ? "saving for the next site"
                                                : "digging");
}

void TutorialManager::DoStep1() {
    tutorialCompleted = false;
    if (controllerRef) controllerRef->ShowToDirtAreaPath(true);
}

Routine TutorialManager::WaitHitDirt(bool step2) {
    PlayerController* pc = controllerRef;
    if (!pc) co_return;
    co_await WaitUntil([pc] { return pc->hitDirt; });
    pc->HidePath();
    // Started as a routine of its own on this manager and not awaited, so this one ends here.
    if (step2)
        StartCoroutine(WaitFullCap());
    else
        step4 = false;
}

Routine TutorialManager::WaitFullCap() {
    Player* player = playerRef;
    if (!player) co_return;
    co_await WaitUntil([player] { return player->IsCarryFull(); });
    step4 = true;
    step6 = true;
}

}  // namespace bf::game
