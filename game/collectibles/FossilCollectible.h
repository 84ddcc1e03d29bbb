#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace bf {
class BoxCollider;
class Collider;
class MeshRenderer;
class Rigidbody;
class Transform;
}  // namespace bf

namespace bf::game {

// One fossil bone. It waits inside a dirt block until the block breaks, pops out, lies on the
// pit floor with a pulsing white overlay until its lifetime runs out, is picked up by the
// character or a helper, flies onto the carrier's back where it stacks, and is finally handed
// to a checkpoint, which gives it back to the pool. It remembers the dig site it came from,
// because checkpoints only take bones of their own site.
class FossilCollectible : public Component {
  public:
    // The pop-out jump: straight up by this much, arcing this high, over this long.
    static constexpr float POP_RISE = 0.4f;
    static constexpr float POP_HEIGHT = 2.0f;
    static constexpr float POP_SECONDS = 0.5f;
    // The throw onto a science lab's pile.
    static constexpr float HANDOFF_HEIGHT = 10.0f;
    static constexpr float HANDOFF_SECONDS = 1.0f;
    // A flight ends once this close to its goal.
    static constexpr float ARRIVE_DISTANCE = 0.75f;

    // ---- set up by the template
    BoxCollider* myCol = nullptr;          // fetched from the bone's object when not set
    MeshRenderer* meshRenderer = nullptr;  // the bone; "_MainTex" shows it dug or undug
    MeshRenderer* whiteBone = nullptr;     // the overlay; its "_Color" pulses
    float flySpeed = 10;                   // homing rate of a flight
    float blinkInterval = 0.1f;            // period of the overlay pulse, seconds
    float blinkDelay = 1;                  // wait before the pulse starts, seconds

    // ---- state
    int fossilID = -1;        // the dig site the bone belongs to; -1 while pooled
    float myDiamater = 0;     // stacking height: the collider's height, taken at pick-up
    bool unload = false;      // on its way to a checkpoint: nobody may pick it up
    bool taken = false;       // a carrier has claimed it
    bool canCollect = false;  // lies free and may be picked up

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

    // Handed out by the collectible manager for a block of dig site `level`.
    void Initialize(int level, TextureRef dugBoneTex, TextureRef undugBoneTex);
    void SetWhiteBoneAlpha();
    // Free to pick up and under physics (true), or held still as a trigger (false).
    void SetCollectState(bool state);
    // The pop-out from a broken block.
    void DoJump();
    // Homes in on target, settling offSetY along its up axis, and becomes its child there.
    // `unloadBone` marks a delivery, which nobody may intercept. Without a target (either
    // throw) the bone lands at once: the callback runs right away.
    void DoFly(Transform* target, float offSetY, bool unloadBone, std::function<void()> callBack = nullptr);
    // The one-second throw onto target's position (a science lab).
    void DoJump(Transform* target, std::function<void()> callBack = nullptr);
    // Stops the lying clock and its pulse (a carrier claimed the bone).
    void StopLifeTime();
    // Ends a flight without its callback (the bone went back to the pool).
    void CancelFly();

    bool flying() const { return flying_; }
    float lifeTime() const { return lifeTime_; }
    float currentTime() const { return currentTime_; }
    Color overlayColor() const { return overlayColor_; }
    const TextureRef& dugBoneTexture() const { return dugBoneTexRef; }
    const TextureRef& undugBoneTexture() const { return undugBoneTexRef; }

  private:
    void PickUp(Collider& other);
    void LieFree(bool free);
    void SetBoneTexture(const TextureRef& texture);
    void SetOverlay(const Color& c);
    void StopWait();
    Routine PopOutWait();
    Routine LifeTime();
    Rigidbody* Body();
    BoxCollider* Col();

    Rigidbody* myRB = nullptr;
    bool flying_ = false;
    void SetFlying(bool flying);
    Transform* targetFlyingto = nullptr;
    ObjectRef targetObject;  // notices a carrier removed during the flight
    float targetFlyingOffSetY = 0;
    std::function<void()> flyCallBack;
    float currentTime_ = 0;
    float lifeTime_ = 60;
    float jumpWait = 0.15f;
    float blinkWait = 1;  // blinkDelay as the bone was created with it
    RoutineHandle waitRoutine;
    RoutineHandle lifeTimeRoutine;
    TextureRef dugBoneTexRef;
    TextureRef undugBoneTexRef;
    Color alphaWhite{1, 1, 1, 0};
    Color white{1, 1, 1, 0.75f};
    Color overlayColor_{1, 1, 1, 0};
};

}  // namespace bf::game
