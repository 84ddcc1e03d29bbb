/*
 * Carries a buried item from its pop-out to its pick-up. DoJump tweens the object upward, the
 * tween's end starts PopOutWait, and that wait ends in SetCollectState(true), after which PickUp
 * accepts a collector and calls the subclass's Pay. Park resets the item for its next use. The
 * canCollect and taken flags guard the payment, so one claim pays once.
 */
#include "game/collectibles/PopOutCollectible.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/core/Const.h"

namespace bf::game {

void PopOutCollectible::Awake() {
    Col();
    Body();
}

void PopOutCollectible::OnDestroy() {
    if (CollectibleManager* pools = CollectibleManager::instance()) pools->Forget(this);
}

Rigidbody* PopOutCollectible::Body() {
    if (!myRB) myRB = GetComponent<Rigidbody>();
    return myRB;
}

Collider* PopOutCollectible::Col() {
    if (!myCol) myCol = GetComponent<SphereCollider>();
    return myCol;
}

void PopOutCollectible::SetCollectState(bool state) {
    canCollect = state;
    // Only one lying free takes part in physics: buried or popping, its body and its collider
    // (a kinematic trigger) are out of the physics world.
    Rigidbody* rb = Body();
    Collider* col = Col();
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
    // Enabled last, once the trigger flag is cleared and the body is dynamic, so the collider does
    // not join physics half set up.
    if (col && state) col->SetEnabled(true);
    if (meshRenderer) meshRenderer->SetColor(Material::COLOR, state ? canCollectColor : cannotCollectColor);
}

void PopOutCollectible::Park(Transform* holder) {
    taken = false;
    gameObject()->SetActive(false);
    SetCollectState(false);
    Tweens::Kill(transform());
    transform()->SetParent(holder);
}

void PopOutCollectible::DoJump() {
    if (waitRoutine) {
        StopCoroutine(waitRoutine);
        waitRoutine = {};
    }
    if (ClearsTweensOnPopOut()) Tweens::Kill(transform());
    DOJump(transform(), Vec3(0, POP_RISE, 0), POP_HEIGHT, 1, POP_SECONDS).SetRelative().OnComplete([this] {
        // An item switched off during the jump must not start a wait that would make it
        // collectable.
        if (!gameObject()->activeInHierarchy()) return;
        waitRoutine = StartCoroutine(PopOutWait());
    });
}

Routine PopOutCollectible::PopOutWait() {
    if (ClearsTweensOnPopOut()) Tweens::Kill(transform());
    co_await WaitSeconds(jumpWait);
    if (ClearsTweensOnPopOut()) Tweens::Kill(transform());
    // The routine is ending, so its handle is dropped before a later DoJump could try to stop it.
    waitRoutine = {};
    SetCollectState(true);
}

void PopOutCollectible::OnTriggerEnter(Collider& other) { PickUp(other); }

void PopOutCollectible::OnTriggerStay(Collider& other) { PickUp(other); }

void PopOutCollectible::PickUp(Collider& other) {
    if (taken || !other.CompareTag(Const::COLLECTOR_TAG)) return;
    Col();
    if (!canCollect) return;
    // Claimed before paying, because Park clears the flag; set afterwards, it could mark a pooled
    // item as taken.
    taken = true;
    Pay(other);
}

}  // namespace bf::game
