#include "game/collectibles/CollectibleGold.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/core/Const.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/services/AudioManager.h"
#include "game/ui/UIManager.h"

namespace bf::game {

void CollectibleGold::Awake() {
    Col();
    Body();
}

void CollectibleGold::OnDestroy() {
    if (CollectibleManager* pools = CollectibleManager::instance()) pools->Forget(this);
}

Rigidbody* CollectibleGold::Body() {
    if (!myRB) myRB = GetComponent<Rigidbody>();
    return myRB;
}

Collider* CollectibleGold::Col() {
    if (!myCol) myCol = GetComponent<SphereCollider>();
    return myCol;
}

void CollectibleGold::SetCollectState(bool state) {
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
    if (col && state) col->SetEnabled(true);
    if (meshRenderer) meshRenderer->SetColor(Material::COLOR, state ? canCollectColor : cannotCollectColor);
}

void CollectibleGold::DoJump() {
    if (waitRoutine) {
        StopCoroutine(waitRoutine);
        waitRoutine = {};
    }
    Tweens::Kill(transform());
    DOJump(transform(), Vec3(0, POP_RISE, 0), POP_HEIGHT, 1, POP_SECONDS).SetRelative().OnComplete([this] {
        if (!gameObject()->activeInHierarchy()) return;
        waitRoutine = StartCoroutine(PopOutWait());
    });
}

Routine CollectibleGold::PopOutWait() {
    Tweens::Kill(transform());
    co_await WaitSeconds(jumpWait);
    Tweens::Kill(transform());
    waitRoutine = {};
    SetCollectState(true);
}

void CollectibleGold::OnTriggerEnter(Collider& other) {
    PickUp(other);
}

void CollectibleGold::OnTriggerStay(Collider& other) {
    PickUp(other);
}

void CollectibleGold::PickUp(Collider& other) {
    if (taken || !other.CompareTag(Const::COLLECTOR_TAG)) return;
    Col();
    if (!canCollect) return;
    // Only the character's own pick-up rings and buzzes; a helper's coin pays just as well.
    if (other.gameObject()->layer == Layers::NameToLayer(Const::PLAYER_TAG)) {
        if (AudioManager* audio = AudioManager::instance()) audio->PlaySFX(audio->coinClip);
        if (PlayerController* pc = PlayerController::instance()) pc->Vibrate(0);
    }
    taken = true;
    if (UIManager* ui = UIManager::instance()) ui->ShowCoinUI(other.transform()->position());
    if (Player* player = Player::instance()) player->AddGold(1, false, false);
    if (CollectibleManager* pools = CollectibleManager::instance()) pools->PoolGoldCollectible(this);
}

}  // namespace bf::game
