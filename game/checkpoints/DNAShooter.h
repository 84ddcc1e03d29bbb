#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace bf::game {

class SubmissionCheckPoint;

// The science lab's DNA shooter: fires a strand at the lab dinosaur for every donated bone.
// Stub: only what the lab and the hand-off call so far; the shooter arrives with the science
// lab's own work.
class DNAShooter : public Component {
  public:
    SubmissionCheckPoint* scienceLabRef = nullptr;
    // How many strands were asked for.
    int32_t shots = 0;

    // Belongs to the lab `scienceLab`.
    void Initialize(SubmissionCheckPoint* scienceLab);
    // A donated bone landed: one strand.
    void ShootDNA();
};

}  // namespace bf::game
