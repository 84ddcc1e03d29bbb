#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/core/LiftState.h"
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace bf {
class Animator;
class FloatingJoystick;
class LineRenderer;
class Rigidbody;
}  // namespace bf

namespace bf::game {

class FloatingNameText;
class FossilCollectible;
class Ladder;
class Lift;
class LiftCarrier;
class SubmissionCheckPoint;

// The character: turns the floating joystick into velocity and facing, drives the animator by
// trigger names, mines by walking into the active dirt layer, vibrates with a cool-down, asks
// for an interstitial after a long stand, climbs ladders and rides lifts, carries bones and
// pays for unlocks.
class PlayerController : public Singleton<PlayerController> {
  public:
    // Seconds without touching the stick before an interstitial is asked for.
    static constexpr float IDLE_ADVERT_SECONDS = 20.0f;
    // The push of an unlocked helper hub, along the world's backward axis.
    static constexpr float PUSH_BACK_IMPULSE = 2000.0f;
    // Getting off the top of a ladder: a step up, then one forward onto the surface.
    static constexpr float TOP_STEP_UP = 0.5f;
    static constexpr float TOP_STEP_FORWARD = 1.25f;
    static constexpr float TOP_STEP_SECONDS = 0.1f;
    // Getting on a ladder: turned upright, then onto the rungs a little up (or down) from
    // where the climb began. The top of the ladder cannot end a climb before both are done.
    static constexpr float LADDER_TURN_SECONDS = 0.1f;
    static constexpr float LADDER_STEP_SECONDS = 0.25f;
    static constexpr float LADDER_STEP = 0.25f;
    static constexpr float LADDER_REACH = 0.2f;  // in front of the rungs, along the ladder's facing
    // A sideways push lets go of the ladder this close above its foot (the pit floor).
    static constexpr float LADDER_LET_GO_HEIGHT = 1.5f;
    // ... when the push is this many times more sideways than up or down (a slanting push
    // that steers along the wall still climbs).
    static constexpr float LADDER_LET_GO_SIDEWAYS = 3.0f;
    // Lift rides: boarding, the ride itself each way, the height above the pit end where the
    // ride down stops, and the step off onto the pit floor.
    static constexpr float LIFT_BOARD_SECONDS = 0.2f;
    static constexpr float LIFT_UP_SECONDS = 2.5f;
    static constexpr float LIFT_DOWN_SECONDS = 2.0f;
    static constexpr float LIFT_FLOOR_CLEARANCE = 1.0f;
    static constexpr float LIFT_STEP_OFF = 2.0f;
    static constexpr float LIFT_STEP_OFF_SECONDS = 0.5f;

    // ---- set up by the scene
    Rigidbody* myRB = nullptr;
    FloatingJoystick* joyStick = nullptr;
    float speed = 50;             // walking, world units per second
    float climbSpeed = 20;        // on a ladder
    float rotationSpeed = 1;      // turning rate factor
    Transform* bagPos = nullptr;  // the bag's anchor on the character's back
    Animator* playerAnimator = nullptr;
    FloatingNameText* playerFloatingName = nullptr;
    LineRenderer* playerLineRenderer = nullptr;  // the guidance path
    float vibrationBuffer = 0.5f;                // default haptic cool-down, seconds

    // ---- the bag
    int32_t currentCollectibleCounter = 0;      // bones in the bag
    float currentBagYOffSet = 0;                // height above bagPos of the next bone
    std::vector<FossilCollectible*> collected;  // bottom first

    // ---- state
    bool onLadder = false;
    bool onLift = false;
    bool onDirt = false;   // standing in the dig pit
    bool hitDirt = false;  // a mining swing is under way
    bool showingPath = false;
    LiftState liftState = LiftState::NONE;
    bool liftControl = true;   // the stick drives the body; false during scripted moves
    bool canTopLadder = true;  // reaching the top of a ladder may end the climb
    bool moving = false;       // the stick was off centre on the last ground frame
    LiftCarrier* liftCarrierAssigned = nullptr;
    Ladder* climbingLadder = nullptr;  // the ladder of the climb under way
    float climbingWay = 1.0f;          // +1 up, -1 down: the way the climb under way goes
    float tickSpeed = 0;               // growth of the unlock payment rate

    void Awake() override;
    void Update() override;

    // Sets up the character's floating name tag.
    void Initialize();
    // Takes the saved level for the name tag.
    void OnLoad(const PlayerSaveData& data);
    // Sets the character up for a new game.
    void OnNewSave();

    // Sets an animator trigger, resetting the one set before. Setting the last trigger again
    // does nothing, except "Climb", which is set on every call.
    void SetAnimation(const std::string& animationString);
    // The end of a mining swing: back to running or standing a frame later, unless another
    // block was hit meanwhile.
    void EndMining();
    // One short vibration, then none for the cool-down (overrideBuffer when it differs from
    // vibrationBuffer). Nothing while vibration is off in the settings or cooling down.
    void Vibrate(float overrideBuffer = 0.5f);
    Routine VibrationBuffer(float overrideBuffer);
    // The dig pit of site levelIndex moves a layer under the character at its depth cap: the
    // body is held still for a frame. Standing on that layer's top (at world height floorFrom),
    // it is carried up with it to floorTo.
    void OnCappedLevel(int levelIndex, float floorFrom = 0, float floorTo = 0);
    // A helper hub opened in front of the character: it is pushed back.
    void AddForceBackWards();

    // ---- ladders and lifts
    // The character's collider touched a dirt block.
    void OnEnterDirt();
    // A ladder trigger starts a climb.
    void OnEnterLadder(Ladder* ladder, bool goingUp);
    // The character reached the top of a ladder.
    void OnTopLadder();
    // A lift trigger starts a ride.
    void TakeLift(bool goingUp, Lift* lift);
    void OnLiftReachDirt();
    void OnLiftReachTop(Lift* lift);

    // ---- carrying and paying
    // A bone touched the pick-up volume: it joins the top of the bag, unless the bag is full,
    // when the bone keeps lying and the guidance shows the way out instead.
    void OnCollect(FossilCollectible* collectible);
    // Sells one carried bone of the current site, the top-most one: it flies to target and
    // pays perBone (times the pets' multiplier); callBack runs once for it. Without a bone of
    // this site the checkpoint shows its wrong-bone bubble.
    void EarnMoney(Transform* target, int perBone, std::function<void()> callBack,
                   SubmissionCheckPoint* checkPointRef);
    // After a rewarded advert, sells every carried bone, of any site, at perBone each.
    void EarnMoneyAds(int perBone, std::function<void()> callBack, SubmissionCheckPoint* checkPointRef);
    // Donates the top bone to a science lab if it belongs to the current site.
    void PayMonument(Transform* target, SubmissionCheckPoint* monument);
    // One payment tick into a locked checkpoint: the amount grows with tickSpeed, and nothing
    // moves when the purse cannot afford it (the ramp then starts over).
    void PayUnlock(Transform* target, SubmissionCheckPoint* checkPoint, bool oneShot = false,
                   int oneShotPrice = -1);

    // ---- guidance: a line from the character to where the player should go next
    // With a full bag, the way out of the pit to the earn-money station.
    void ShowPath();
    void HidePath();
    // The first-time player's ways: to the pit, the helper hub's price, the science lab's
    // price, its donation volume (with a full bag), its built display, the level unlocker.
    void ShowToDirtAreaPath(bool step2);
    void ShowToHelperZone();
    void ShowToSciencelabUnlock();
    void ShowToScienceDonate();
    void ShowToSciencelab();
    void ShowNewLevelUnlock();
    // A tutorial path is drawn: the everyday path leaves it alone.
    bool showingTutorialPath() const { return showingToDirtArea; }

    // The trigger set last ("" before any).
    const std::string& lastAnimation() const { return prevAnimString; }
    bool vibrationReady() const { return canVibrate; }

  private:
    // Everyday guidance, or the way to the science lab's donation while the tutorial asks.
    void RefreshGuidance();
    // The name tag's level, carried count against the capacity, and experience bar.
    void RefreshNameTag();
    // The site the character stands on.
    static int CurrentSite();
    // Draws `points` as the guidance line and shows it.
    void DrawPath(const std::vector<Vec3>& points, bool tutorialPath);
    // The way from the character out of the current pit (by the lift when it is on, else by
    // the ladder) and on to `destination`, each point raised.
    std::vector<Vec3> RouteTo(const Vec3& destination) const;
    // A tutorial path of two points: the character and `target`, raised.
    void ShowTwoPointPath(Transform* target);
    // Whether the bag holds as many bones as it can.
    bool BagFull() const;
    // The bag's last bone is gone at a station: the first-time player's next step.
    void OnBagEmptiedAtStation();
    // Gives the lift platform back (it shrinks away).
    void ReleaseCarrier();
    void MoveOnGround(float horizontal, float vertical, float dt);
    void Climb(float horizontal, float vertical, float dt);
    // Lets go of the ladder near its foot: gravity back, the pets out, the way shown again.
    void LetGoOfLadder();
    bool VibrationSwitchedOn() const;

    std::string prevAnimString;
    float currentTime = 0;  // haptic cool-down clock
    bool canVibrate = true;
    float notMovingTime = 0;
    bool showingToDirtArea = false;
    Tween liftUpTween;
};

}  // namespace bf::game
