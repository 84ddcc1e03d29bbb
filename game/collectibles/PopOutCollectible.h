#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Color.h"

namespace bf {
class Collider;
class MeshRenderer;
class Rigidbody;
}  // namespace bf

namespace bf::game {

// A coin or a gem: hidden in a block of its layer, it pops out when the block breaks, lies on
// the pit floor until a pick-up volume touches it, pays, and goes back to its pool. It never
// expires.
class PopOutCollectible : public Component {
  public:
    // The pop-out jump: straight up by this much, arcing this high, over this long.
    static constexpr float POP_RISE = 0.2f;
    static constexpr float POP_HEIGHT = 2.0f;
    static constexpr float POP_SECONDS = 0.2f;

    // ---- set up by the template
    MeshRenderer* meshRenderer = nullptr;  // its "_Color" shows whether it can be taken
    Color canCollectColor{1, 1, 1, 1};
    Color cannotCollectColor{0.5f, 0.5f, 0.5f, 1};
    Collider* myCol = nullptr;  // its sphere; fetched from its object when not set

    // ---- state
    bool taken = false;  // already claimed
    bool canCollect = false;

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

    // The pop-out from a broken block.
    void DoJump();
    // Free to pick up and under physics (true), or held still as a trigger (false).
    void SetCollectState(bool state);
    // Out of play, ready to be handed out again.
    void Park(Transform* holder);

  protected:
    // Pays for a pick-up by `other` and goes back to the pool.
    virtual void Pay(Collider& other) = 0;
    // Whether the pop-out clears every tween on the object before its jump and around its wait
    // (the coin does, the gem does not).
    virtual bool ClearsTweensOnPopOut() const = 0;

  private:
    void PickUp(Collider& other);
    Routine PopOutWait();
    Rigidbody* Body();
    Collider* Col();

    Rigidbody* myRB = nullptr;
    float jumpWait = 0.15f;
    RoutineHandle waitRoutine;
};

}  // namespace bf::game
