#include "game/collectibles/FossilCollectible.h"

#include <glm/geometric.hpp>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/core/Const.h"
#include "game/helpers/AINavMesh.h"
#include "game/player/PlayerController.h"

namespace bf::game {

void FossilCollectible::Awake() {
    if (!myCol) myCol = GetComponent<BoxCollider>();
    if (!myRB) myRB = GetComponent<Rigidbody>();
    // The pulse's first wait is fixed when the bone is made; later tuning of blinkDelay does
    // not move it.
    blinkWait = blinkDelay;
    // A bone is visited by the frame only while it flies.
    PauseUpdate(!flying_);
}

void FossilCollectible::SetFlying(bool flying) {
    flying_ = flying;
    PauseUpdate(!flying);
}

void FossilCollectible::OnDestroy() {
    if (CollectibleManager* pools = CollectibleManager::instance()) pools->Forget(this);
}

Rigidbody* FossilCollectible::Body() {
    if (!myRB) myRB = GetComponent<Rigidbody>();
    return myRB;
}

BoxCollider* FossilCollectible::Col() {
    if (!myCol) myCol = GetComponent<BoxCollider>();
    return myCol;
}

void FossilCollectible::LieFree(bool free) {
    // Only a bone lying free takes part in physics: buried, flying or carried, its body and its
    // collider (a kinematic trigger) are out of the physics world, so hundreds of them cost it
    // nothing.
    if (BoxCollider* col = Col()) {
        col->SetIsTrigger(!free);
        if (!free) col->SetEnabled(false);
    }
    if (Rigidbody* rb = Body()) {
        // Back in the world, it starts at rest: no speed left from when it last lay free.
        if (!free) {
            rb->SetVelocity(Vec3(0.0f));
            rb->SetAngularVelocity(Vec3(0.0f));
        }
        rb->SetEnabled(free);
    }
    if (free && Col()) Col()->SetEnabled(true);
}

void FossilCollectible::SetBoneTexture(const TextureRef& texture) {
    if (meshRenderer && texture) meshRenderer->SetTexture(Material::MAIN_TEX, texture);
}

void FossilCollectible::SetOverlay(const Color& c) {
    overlayColor_ = c;
    if (whiteBone) whiteBone->SetColor(Material::COLOR, c);
}

void FossilCollectible::Initialize(int level, TextureRef dugBoneTex, TextureRef undugBoneTex) {
    dugBoneTexRef = std::move(dugBoneTex);
    undugBoneTexRef = std::move(undugBoneTex);
    fossilID = level;
    SetWhiteBoneAlpha();
    SetBoneTexture(undugBoneTexRef);
}

void FossilCollectible::SetWhiteBoneAlpha() {
    SetOverlay(alphaWhite);
}

void FossilCollectible::StopLifeTime() {
    if (lifeTimeRoutine) {
        StopCoroutine(lifeTimeRoutine);
        lifeTimeRoutine = {};
    }
    currentTime_ = lifeTime_;
}

void FossilCollectible::StopWait() {
    if (waitRoutine) {
        StopCoroutine(waitRoutine);
        waitRoutine = {};
    }
}

void FossilCollectible::SetCollectState(bool state) {
    StopLifeTime();
    Rigidbody* rb = Body();
    if (!state) {
        canCollect = false;
        if (rb) rb->SetKinematic(true);
        LieFree(false);
        SetBoneTexture(undugBoneTexRef);
        return;
    }
    canCollect = true;
    if (rb) rb->SetKinematic(false);
    LieFree(true);
    SetBoneTexture(dugBoneTexRef);
    SetWhiteBoneAlpha();
    currentTime_ = lifeTime_;
    if (gameObject()->activeInHierarchy()) lifeTimeRoutine = StartCoroutine(LifeTime());
}

void FossilCollectible::DoJump() {
    StopWait();
    SetBoneTexture(dugBoneTexRef);
    SetWhiteBoneAlpha();
    DOJump(transform(), Vec3(0, POP_RISE, 0), POP_HEIGHT, 1, POP_SECONDS).SetRelative().OnComplete([this] {
        // A bone pooled during its jump (its block was rebuilt) stays where the pool put it.
        if (!gameObject()->activeInHierarchy()) return;
        waitRoutine = StartCoroutine(PopOutWait());
    });
}

Routine FossilCollectible::PopOutWait() {
    co_await WaitSeconds(jumpWait);
    waitRoutine = {};
    SetCollectState(true);
}

Routine FossilCollectible::LifeTime() {
    currentTime_ = 0;
    float pulseClock = 0;
    const float half = blinkInterval * 0.5f;
    co_await WaitSeconds(blinkWait);
    while (currentTime_ < lifeTime_) {
        const float dt = Time::deltaTime();
        currentTime_ += dt;
        pulseClock += dt;
        if (pulseClock >= blinkInterval) pulseClock = 0;
        // Each frame eases the overlay from where it is toward white, then back to clear.
        const bool rising = pulseClock < half;
        const float share =
            half > 0 ? Math::Clamp01(rising ? pulseClock / half : (pulseClock - half) / half) : 1.0f;
        const Color& goal = rising ? white : alphaWhite;
        SetOverlay(overlayColor_ + (goal - overlayColor_) * share);
        co_await NextFrame();
    }
    lifeTimeRoutine = {};
    if (CollectibleManager* pools = CollectibleManager::instance()) pools->PoolFossilCollectible(this);
}

void FossilCollectible::OnTriggerEnter(Collider& other) {
    PickUp(other);
}

void FossilCollectible::OnTriggerStay(Collider& other) {
    SetWhiteBoneAlpha();
    PickUp(other);
}

void FossilCollectible::PickUp(Collider& other) {
    if (unload || taken || !other.CompareTag(Const::COLLECTOR_TAG)) return;
    BoxCollider* col = Col();
    if (!canCollect) return;
    if (col) myDiamater = col->size().y;
    const int layer = other.gameObject()->layer();
    if (layer == Layers::NameToLayer(Const::PLAYER_TAG)) {
        if (PlayerController* pc = PlayerController::instance()) pc->OnCollect(this);
    } else if (layer == Layers::NameToLayer(Const::AI_TAG)) {
        Transform* parent = other.transform()->parent();
        if (AINavMesh* ai = parent ? parent->gameObject()->GetComponent<AINavMesh>() : nullptr)
            ai->OnCollect(this);
    }
}

void FossilCollectible::DoFly(Transform* target, float offSetY, bool unloadBone,
                              std::function<void()> callBack) {
    StopLifeTime();
    canCollect = false;
    if (Rigidbody* rb = Body()) {
        rb->SetVelocity(Vec3(0.0f));
        rb->SetAngularVelocity(Vec3(0.0f));
        rb->SetKinematic(true);
    }
    LieFree(false);
    SetWhiteBoneAlpha();
    unload = unloadBone;
    transform()->SetParent(nullptr, true);
    targetFlyingto = target;
    targetObject = target ? target->gameObject() : nullptr;
    targetFlyingOffSetY = offSetY;
    flyCallBack = std::move(callBack);
    SetFlying(target != nullptr);
    if (!target) {
        // Nowhere to fly: the bone lands at once, as a hand-off jump without a target does, so
        // a delivery still pays out its landing and gives the bone back.
        Log::Warning("bone '{}' has no flight target: it lands where it is", gameObject()->name);
        std::function<void()> done = std::move(flyCallBack);
        flyCallBack = nullptr;
        if (done) done();
    }
}

void FossilCollectible::CancelFly() {
    SetFlying(false);
    targetFlyingto = nullptr;
    targetObject = nullptr;
    flyCallBack = nullptr;
}

void FossilCollectible::Update() {
    if (!flying_) return;
    Transform* t = transform();
    if (!targetObject) {
        // The carrier or the checkpoint is gone: the bone stops where it is and the flight's
        // end still runs, so a delivery still gives the bone back.
        Log::Warning("bone '{}' lost its flight target", gameObject()->name);
        SetFlying(false);
        targetFlyingto = nullptr;
        std::function<void()> done = std::move(flyCallBack);
        flyCallBack = nullptr;
        if (done) done();
        return;
    }
    const Vec3 goal = targetFlyingto->position() + targetFlyingto->up() * targetFlyingOffSetY;
    const Vec3 at = t->position();
    const Vec3 next = at + (goal - at) * Math::Clamp01(Time::deltaTime() * flySpeed);
    t->SetPosition(next);
    if (glm::distance(next, goal) >= ARRIVE_DISTANCE) return;
    SetFlying(false);
    t->SetParent(targetFlyingto, true);
    t->SetPosition(goal);
    // The callback may hand the bone back to the pool, which clears the flight's state.
    std::function<void()> done = std::move(flyCallBack);
    flyCallBack = nullptr;
    targetFlyingto = nullptr;
    targetObject = nullptr;
    if (done) done();
}

void FossilCollectible::DoJump(Transform* target, std::function<void()> callBack) {
    StopLifeTime();
    canCollect = false;
    if (Rigidbody* rb = Body()) rb->SetKinematic(true);
    LieFree(false);
    SetWhiteBoneAlpha();
    transform()->SetParent(nullptr, true);
    if (!target) {
        Log::Warning("bone '{}' has no hand-off target: it lands where it is", gameObject()->name);
        if (callBack) callBack();
        return;
    }
    DOJump(transform(), target->position(), HANDOFF_HEIGHT, 1, HANDOFF_SECONDS)
        .OnComplete([cb = std::move(callBack)] {
            if (cb) cb();
        });
}

}  // namespace bf::game
