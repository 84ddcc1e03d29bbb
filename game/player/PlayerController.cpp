#include "game/player/PlayerController.h"

namespace bf::game {

void PlayerController::Awake() {
    RegisterSingleton();
}

void PlayerController::Initialize() {
    // Stub: the behaviour arrives with this manager's own work.
}

void PlayerController::OnLoad(const PlayerSaveData&) {
    // Stub: the behaviour arrives with this manager's own work.
}

void PlayerController::OnNewSave() {
    // Stub: the behaviour arrives with this manager's own work.
}

void PlayerController::SetAnimation(const std::string&) {
    // Stub: the behaviour arrives with this manager's own work.
}

void PlayerController::OnEnterDirt() {
    // Stub: the behaviour arrives with this manager's own work.
}

void PlayerController::OnCappedLevel(int) {
    // Stub: the behaviour arrives with this manager's own work.
}

void PlayerController::OnEnterLadder(Ladder*, bool) {
    // Stub: the behaviour arrives with this manager's own work.
}

void PlayerController::OnTopLadder() {
    // Stub: the behaviour arrives with this manager's own work.
}

void PlayerController::TakeLift(bool, Lift*) {
    // Stub: the behaviour arrives with this manager's own work.
}

void PlayerController::EarnMoney(Transform*, int, std::function<void()>, SubmissionCheckPoint*) {
    // Stub: the behaviour arrives with this manager's own work.
}

}  // namespace bf::game
