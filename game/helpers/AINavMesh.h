#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/AIData.h"

namespace bf {
class Animator;
class NavMeshAgent;
class Rigidbody;
}  // namespace bf

namespace bf::game {

class Dirt;
class FossilCollectible;
class Ladder;
class Level;
class Lift;
class LiftCarrier;
class Portal;
class SubmissionCheckPoint;

// A hired helper digging on its own in its site's pit: it walks to the ladder or the lift, goes
// down, walks from block to block of the active layer (touching one breaks it), picks up the
// bones that pop out until its bag is full, leaves the pit at once by the portal, the lift or the
// ladder, walks to the earn-money station or the science lab, hands the bones in one every
// 0.05 s from the top of its stack, and goes back down, for as long as the game runs.
//
// Its phases are the boolean flags below, moved on by Update, by the tweens of its rides and
// climbs, and by three contacts: a dirt block (OnReachDirt), the top of the ladder
// (OnReachTopLadder) and a checkpoint's volume (EarnMoney, PayMonument).
class AINavMesh : public Component {
  public:
    // The helper has arrived when this little of its path is left.
    static constexpr float ARRIVED_DISTANCE = 0.5f;
    // One bone handed in per this many seconds.
    static constexpr float UNLOAD_TIME = 0.05f;
    // Ladder climbs: the turn onto the rungs, the step onto them, the start point's reach in
    // front of the bottom rung and behind the top, and the step off the top onto the surface.
    static constexpr float LADDER_TURN_SECONDS = 0.1f;
    static constexpr float LADDER_STEP_SECONDS = 1.0f;
    static constexpr float LADDER_BOTTOM_REACH = 0.2f;
    static constexpr float LADDER_TOP_REACH = 1.75f;
    static constexpr float TOP_EXIT_SECONDS = 1.0f;
    // Lift rides: the turn, the wait before the ride down and its lengths (platform, rider),
    // the boarding at the bottom, the wait and length of the ride up, the step off at the top.
    static constexpr float LIFT_TURN_SECONDS = 0.1f;
    static constexpr float LIFT_DOWN_DELAY = 0.45f;
    static constexpr float LIFT_DOWN_PLATFORM_SECONDS = 2.375f;
    static constexpr float LIFT_DOWN_SECONDS = 2.5f;
    static constexpr float LIFT_BOARD_UP_SECONDS = 0.5f;
    static constexpr float LIFT_UP_DELAY = 0.25f;
    static constexpr float LIFT_UP_SECONDS = 2.5f;
    static constexpr float LIFT_STEP_OFF_SECONDS = 0.2f;
    // A helper finding every lift platform in use waits this long for one, then rides without.
    static constexpr float LIFT_WAIT_SECONDS = 3.0f;
    // A digging helper that has moved less than this for this long is held up.
    static constexpr float HOLD_DISTANCE = 0.3f;
    static constexpr float HOLD_SECONDS = 1.0f;

    int collectibleCap = 1;
    Transform* bagPos = nullptr;  // where carried bones stack (set in the template)
    int currentCollectibleCounter = 0;
    AIData myData;
    float currentBagYOffSet = 0;
    NavMeshAgent* agentComponent = nullptr;
    int myShopIndex = -1;  // the helper's slot in its site's helper shop
    Animator* aiAnimator = nullptr;
    Rigidbody* aiRB = nullptr;
    Level* myLevelRef = nullptr;
    Ladder* ladderRef = nullptr;
    Lift* liftRef = nullptr;
    bool submitMoney = true;  // the money route; false sends the bones to the science lab
    bool walkingToLadder = false;
    bool goingDown = false;
    bool goingUp = false;
    bool hitTop = false;
    bool digging = false;
    bool unloadingMoney = false;
    bool unloadingMonument = false;
    bool walkingLift = false;
    bool liftUp = false;
    bool liftDown = false;
    bool walkingToPortal = false;
    Transform* unloadTarget = nullptr;
    std::vector<FossilCollectible*> collected;  // in pick-up order: the top of the stack last
    std::vector<Dirt*> activeDirt;
    float mySpeed = 0;
    SubmissionCheckPoint* targetMonument = nullptr;
    Tween goDownLiftTween, goUpLiftTween, goDownLadderTween, goUpLadderTween;
    float currentTime = 0;
    int perBone = 1;
    std::string prevAnimString;
    bool climbingLadder = false;
    std::function<void()> earnMoneyCallBack;
    bool submittingBones = false;
    LiftCarrier* liftCarrierAssigned = nullptr;
    int completedHandIns = 0;  // hand-ins that emptied the bag, since the helper spawned

    void Update() override;

    // ---- called by the helper manager, the site and the shop
    // Takes the site's pit, ladder and lift and starts the way down (by the lift when it is on).
    void Initialize(Level* level);
    // The slot's data: carry capacity and speed.
    void SetMyData(const AIData& data, int botIndex);
    // The shop's route button: true sends the bones to the science lab from the next climb out.
    void OnHelperUIChange(bool goToMonument);
    // The name for its tag: its slot's name in its data (empty when the slot has none).
    std::string GetMyName() const;

    // ---- contacts
    // A bone touched the helper's pick-up volume: it joins the top of the stack unless the bag
    // is full.
    void OnCollect(FossilCollectible* collectible);
    // The helper's body touched a dirt block: a ride or climb down ends.
    void OnReachDirt();
    // The helper reached the top of the ladder on its way up.
    void OnReachTopLadder();
    // An earn-money station starts the hand-in: one bone to target per tick for perBone gold;
    // callBack after every tick. Nothing with an empty bag.
    void EarnMoney(Transform* target, int perBone, std::function<void()> callBack);
    // The pit's portal starts the hand-in at its own rate.
    void EarnMoney(Portal* portal, std::function<void()> callBack);
    // A science lab starts the donation: one bone per tick.
    void PayMonument(SubmissionCheckPoint* monument, std::function<void()> callBack);
    // Sets an animator trigger, resetting the one set before; the same trigger again does
    // nothing, except "Climb", which is set on every call.
    void SetAnimation(const std::string& trigger);

    // ---- the working cycle
    void UnloadMoney(Transform* target);
    void UnloadMonument(Transform* target);
    void SetTarget(Transform* target);
    void GoToLadder(bool down);
    void GoDownLadder();
    void GoUpLadder();
    void GoToMonument();
    void GoSubmitMoney();
    void GoPortal();
    void GoToLift(bool down);
    void GoDownLift();
    void GoUpLift();
    // Picks the next block of the active layer to walk to.
    void SetPos();

    // Whether the navigation agent counts as arrived.
    bool Arrived() const;
    bool BagFull() const { return currentCollectibleCounter >= collectibleCap; }

  private:
    bool ClaimLiftPlatform(const char* direction);
    Routine WalkToDelivery(Transform* point, const char* where);
    // The helper's way back into the pit after a hand-in.
    void GoBackToWork();
    // The helper leaves the pit with a full bag: portal, lift or ladder.
    void LeavePit();
    // The climb out is over: to the station, or the lab while its dinosaur is unfinished.
    void ChooseDelivery();
    // Takes the top bone of the stack off the bag.
    FossilCollectible* TakeTopBone();
    void ReleaseCarrier();
    // Frees a digging helper held on one spot by a block it cannot break.
    void WatchForHold();
    // Puts the agent on the pit's floor under the helper.
    void SettleOnPitFloor();
    void EnableAgent(bool state);
    void SetKinematic(bool state);
    void SetGravity(bool state);
    void StopBody();
    // The bag's bones go back to their pool (the helper is replaced).
    void EmptyBagToPool();
    // Site and slot, for the log.
    std::string Who() const;

    Tween climbStepTween_;         // the step onto the rungs
    Vec3 holdAt_{0.0f};            // where the helper was a second ago
    float heldFor_ = 0;            // seconds into that second
    bool retouch_ = false;         // the body lets go of its touches for this step
    bool waitingForLift_ = false;  // at the lift end, every platform in use
    float liftWait_ = 0;           // seconds waited at the lift for a free platform
    int handedIn_ = 0;             // bones of the current hand-in
    bool loggedNoBlock_ = false;   // the empty layer was logged for this dig
};

}  // namespace bf::game
