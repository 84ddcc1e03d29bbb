#include "game/checkpoints/DNAShooter.h"

namespace bf::game {

void DNAShooter::Initialize(SubmissionCheckPoint* scienceLab) {
    scienceLabRef = scienceLab;
}

void DNAShooter::ShootDNA() {
    ++shots;
    // Stub: the strand arrives with the science lab's own work.
}

}  // namespace bf::game
