#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace bf::game {

// The pit-bottom portal, switched on at depth 1000: the character standing in it with bones
// sells them one by one without climbing out.
class Portal : public Component {
  public:
    Transform* flyTarget = nullptr;  // where sold bones fly to
    bool unloadingPlayer = false;
    float currentTime = 0;     // since the last sale
    float unloadTime = 0.05f;  // between two sales
    int32_t moneyEarnPerBone = 1;  // the site sets it from its earn-money station

    // Local position (-x, the current world height, z).
    void OffSetPortalXZ(float x, float z);
    // World height -y.
    void OffSetPortalY(float y);

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace bf::game
