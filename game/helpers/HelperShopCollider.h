#pragma once
#include "engine/core/Component.h"

namespace bf::game {

class SubmissionCheckPoint;

// The helper shop's entrance at an unlocked helper hub: the character walking in opens the shop.
class HelperShopCollider : public Component {
  public:
    SubmissionCheckPoint* helperCheckPointRef = nullptr;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace bf::game
