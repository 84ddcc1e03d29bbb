#pragma once
#include "engine/core/Component.h"

namespace bf::game {

class SubmissionCheckPoint;

// The pet shop's entrance at an unlocked pet hub: the character walking in opens the shop.
class PetShopCollider : public Component {
  public:
    SubmissionCheckPoint* petShopCheckPointRef = nullptr;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace bf::game
