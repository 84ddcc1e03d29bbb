#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace bf {
class Animator;
}

namespace bf::game {

class SubmissionCheckPoint;

// The science lab's DNA shooter: fires a glowing strand at the lab dinosaur for every donated
// bone and holds its shooting pose while bones keep coming. Strands are pooled: the pool holds
// as many as were ever in the air at once.
class DNAShooter : public Component {
  public:
    static constexpr float HOLD_SECONDS = 0.49f;

    TemplateRef dnaPrefab;               // one strand
    Transform* spawnDNAPoint = nullptr;  // where strands start; parent of new ones
    Animator* shooterAnimator = nullptr;
    Transform* endDNAPoint = nullptr;  // where strands fly to: the lab dinosaur
    std::vector<GameObject*> spawnedDNA;
    std::string shootDNAString = "DNA_Shoot";
    std::string idleDNAString = "DNA_Idle";
    std::string prevAnimString;
    float dnaShootSpeed = 15;  // units per second
    float monumentAnimationTimer = 0;
    SubmissionCheckPoint* scienceLabRef = nullptr;

    // Belongs to the lab `scienceLab`; its strands fly to the lab's dinosaur.
    void Initialize(SubmissionCheckPoint* scienceLab);
    // A donated bone landed: one strand, and the shooting pose held (again) for a moment.
    // The player and the helpers call it alike.
    void ShootDNA();
    // For the end of the shooting clip.
    void DoneShootDNA();
    void SetAnimation(const std::string& name);

  private:
    Routine HoldShootingPose();
    void Send(GameObject* strand);
};

}  // namespace bf::game
