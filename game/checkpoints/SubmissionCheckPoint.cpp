#include "game/checkpoints/SubmissionCheckPoint.h"

namespace bf::game {

void SubmissionCheckPoint::SetMyEarnMoneyDinoData(const EarnMoneyDinoData&) {
    // Stub: the behaviour arrives with the checkpoints' own work.
}

void SubmissionCheckPoint::SetLevelUnlockerMaxLevel() {
    // Stub: only the mode is kept until the checkpoints' own work arrives.
    isMaxLevelUnlocker = true;
}

void SubmissionCheckPoint::SetMyScienceLabData(const ScienceLabData&) {
    // Stub: the behaviour arrives with the checkpoints' own work.
}

void SubmissionCheckPoint::Initialize(Level*, int) {
    // Stub: the behaviour arrives with the checkpoints' own work.
}

void SubmissionCheckPoint::LoadUnlocked(bool, int) {
    // Stub: the behaviour arrives with the checkpoints' own work.
}

void SubmissionCheckPoint::LoadCollectibleAmt(int) {
    // Stub: the behaviour arrives with the checkpoints' own work.
}

void SubmissionCheckPoint::GainMonumentBoost(int) {
    // Stub: the behaviour arrives with the checkpoints' own work.
}

}  // namespace bf::game
