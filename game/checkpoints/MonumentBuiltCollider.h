#pragma once
#include "engine/core/Component.h"

namespace bf::game {

class SubmissionCheckPoint;

// The donation volume in front of an opened science lab: whoever walks in (the player or a
// helper) dismisses the lab's first-time pop-up, then the lab treats it as entering the lab.
class MonumentBuiltCollider : public Component {
  public:
    SubmissionCheckPoint* monumentCheckPoint = nullptr;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace bf::game
