#include "game/collectibles/GemCollectible.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/core/Const.h"
#include "game/player/Player.h"

namespace bf::game {

void GemCollectible::Awake() {
    Col();
    Body();
}

void GemCollectible::OnDestroy() {
    if (CollectibleManager* pools = CollectibleManager::instance()) pools->Forget(this);
}

Rigidbody* GemCollectible::Body() {
    if (!myRB) myRB = GetComponent<Rigidbody>();
    return myRB;
}

SphereCollider* GemCollectible::Col() {
    if (!myCol) myCol = GetComponent<SphereCollider>();
    return myCol;
}

void GemCollectible::SetCollectState(bool state) {
    canCollect = state;
    // Only one lying free takes part in physics: buried or popping, its body and its collider
    // (a kinematic trigger) are out of the physics world.
    Rigidbody* rb = Body();
    SphereCollider* col = Col();
    if (col) {
        col->SetIsTrigger(!state);
        if (!state) col->SetEnabled(false);
    }
    if (rb) {
        if (!state) {
            rb->SetVelocity(Vec3(0.0f));
            rb->SetAngularVelocity(Vec3(0.0f));
        }
        rb->SetKinematic(!state);
        rb->SetEnabled(state);
    }
    if (col && state) col->SetEnabled(true);
    if (meshRenderer) meshRenderer->SetColor(Material::COLOR, state ? canCollectColor : cannotCollectColor);
}

void GemCollectible::DoJump() {
    if (waitRoutine) {
        StopCoroutine(waitRoutine);
        waitRoutine = {};
    }
    DOJump(transform(), Vec3(0, POP_RISE, 0), POP_HEIGHT, 1, POP_SECONDS).SetRelative().OnComplete([this] {
        if (!gameObject()->activeInHierarchy()) return;
        waitRoutine = StartCoroutine(PopOutWait());
    });
}

Routine GemCollectible::PopOutWait() {
    co_await WaitSeconds(jumpWait);
    waitRoutine = {};
    SetCollectState(true);
}

void GemCollectible::OnTriggerEnter(Collider& other) {
    PickUp(other);
}

void GemCollectible::OnTriggerStay(Collider& other) {
    PickUp(other);
}

void GemCollectible::PickUp(Collider& other) {
    if (taken || !other.CompareTag(Const::COLLECTOR_TAG)) return;
    Col();
    if (!canCollect) return;
    taken = true;
    if (Player* player = Player::instance()) player->AddGem(1, true);
    if (CollectibleManager* pools = CollectibleManager::instance()) pools->PoolGemCollectible(this);
}

}  // namespace bf::game
