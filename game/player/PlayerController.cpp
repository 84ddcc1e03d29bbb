/*
 * Drives the character. Update turns the stick into walking or climbing each frame, but only while
 * liftControl is set; when it is cleared, tweens own the transform. The flags onDirt, onLadder and
 * onLift say where the character is, and movement, pets and the guidance line all depend on them,
 * so each ladder or lift move finishes by resetting flags and physics before it redraws the line.
 * The bag is described by collected, currentCollectibleCounter, currentBagYOffSet and
 * Player::collectibleAmt together: collecting, selling and donating must change all four.
 */
#include "game/player/PlayerController.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/services/Haptics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "game/checkpoints/DNAShooter.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/collectibles/FossilCollectible.h"
#include "game/core/Const.h"
#include "game/core/SaveManager.h"
#include "game/core/Util.h"
#include "game/dig/DirtArea.h"
#include "game/dig/Ladder.h"
#include "game/dig/LadderTrigger.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/dig/Lift.h"
#include "game/dig/LiftCarrier.h"
#include "game/dig/LiftTrigger.h"
#include "game/player/Player.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AudioManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/FloatingNameText.h"
#include "game/ui/PopUpAnimation.h"
#include "game/ui/SettingsCanvas.h"
#include "game/ui/UIManager.h"

namespace bf::game {

void PlayerController::Awake() {
    // An instance that is not registered as the singleton stops here and leaves its line alone.
    if (!RegisterSingleton()) return;
    // The guidance line stands apart from the character (it is not its child) but lives as
    // long as it does: a scene built again must not take it from the character.
    if (playerLineRenderer) gameObject()->world()->DontDestroyOnLoad(playerLineRenderer->gameObject());
}

// Initialize, OnLoad and OnNewSave have only the name tag to prepare; gold, level and pets are
// restored by Player::OnLoad.
void PlayerController::Initialize() {
    if (playerFloatingName) playerFloatingName->Initialize();
}

void PlayerController::OnLoad(const PlayerSaveData& data) {
    if (playerFloatingName) playerFloatingName->OnLoad(data);
}

void PlayerController::OnNewSave() {
    if (playerFloatingName) playerFloatingName->OnNewSave();
}

// ---------------------------------------------------------------- the frame

void PlayerController::Update() {
    const float dt = Time::deltaTime();

    // Only the first point follows the character. The others stay where DrawPath put them until
    // the guidance is refreshed.
    if (showingPath && playerLineRenderer && playerLineRenderer->positionCount() > 0)
        playerLineRenderer->SetPosition(0, transform()->position() + Vec3(0, 1, 0));

    // Counted while scripted moves hold the stick as well.
    if (!moving) {
        // MoveOnGround is what updates moving, so on a ladder or a lift it keeps the value of the
        // last step on the ground.
        notMovingTime += dt;
        if (notMovingTime >= IDLE_ADVERT_SECONDS) {
            // Reset before asking, so a full idle stretch has to pass again before the next
            // request.
            notMovingTime = 0;
            if (AdsManager* ads = AdsManager::instance()) ads->ShowInterstitialAd();
        }
    }

    // Cleared during the step over a ladder's top and during lift rides; setting a velocity then
    // would fight the tweens.
    if (!liftControl) return;
    // Without a joystick both axes read 0, which is the same as standing still.
    const float horizontal = joyStick ? joyStick->Horizontal() : 0.0f;
    const float vertical = joyStick ? joyStick->Vertical() : 0.0f;
    if (onLadder) {
        Climb(horizontal, vertical, dt);
    } else {
        MoveOnGround(horizontal, vertical, dt);
    }
}

void PlayerController::Climb(float horizontal, float vertical, float dt) {
    const float y = transform()->position().y;
    // A ladder leads only up or down: a push mostly sideways climbs on the way the climb was
    // going, as fast as the push is strong, rather than leave the digger hanging there.
    const bool sideways = std::abs(horizontal) > LADDER_LET_GO_SIDEWAYS * std::abs(vertical);
    // A mostly vertical push also stores its direction in climbingWay. If that was down (-1), a
    // later sideways push of 0.8 gives a climb of -0.8, so the digger keeps descending.
    float climb = vertical;
    if (sideways)
        climb = climbingWay * std::abs(horizontal);
    else if (vertical != 0)
        climbingWay = vertical > 0 ? 1.0f : -1.0f;
    // A climb ends at the ladder's top whatever way it began: the top volume may already have
    // been touched during the step onto the rungs, when it could not end the climb yet.
    if (climb > 0 && climbingLadder && climbingLadder->topOfLadder &&
        y >= climbingLadder->topOfLadder->transform()->position().y) {
        // Stopped at the top even when canTopLadder is still false; the climb-out then waits until
        // the step onto the rungs has finished.
        if (myRB) myRB->SetVelocity(Vec3(0.0f));
        if (canTopLadder) OnTopLadder();
        return;
    }
    // Pushed sideways at the foot of the ladder: step off it rather than hang there.
    if (canTopLadder && sideways && climbingLadder && climbingLadder->downTrigger &&
        y <= climbingLadder->downTrigger->transform()->position().y + LADDER_LET_GO_HEIGHT) {
        LetGoOfLadder();
        return;
    }
    // Gravity is off on the ladder and the velocity is set every frame, so a released stick gives
    // 0 and the digger hangs still.
    if (myRB) myRB->SetVelocity(Vec3(0, climb * climbSpeed, 0));
    // Upright on the rungs; below 100 frames a second this is a snap. Turned the short way (a
    // blend of the angles themselves would swing 350 degrees round through 180 at high rates).
    transform()->SetRotation(Math::Nlerp(transform()->rotation(), Math::Identity(), Math::Clamp01(dt * 100)));
    if (climb != 0) SetAnimation(Const::ANIMATE_CLIMB);
}

void PlayerController::MoveOnGround(float horizontal, float vertical, float dt) {
    // The vertical part is taken from the body, so gravity keeps working; writing 0 here would
    // stop a fall on every frame.
    Vec3 velocity(horizontal * speed, myRB ? myRB->velocity().y : 0.0f, vertical * speed);
    if (myRB) myRB->SetVelocity(velocity);
    if (horizontal != 0 || vertical != 0) {
        Vec3 flat(velocity.x, 0, velocity.z);
        // A direction cannot be taken from a vector of almost no length, so below a speed of
        // 0.00001 the old facing is kept.
        if (glm::dot(flat, flat) >= 1e-10f) {
            Quat facing = Math::LookRotation(flat);
            transform()->SetRotation(
                Math::Nlerp(transform()->rotation(), facing, Math::Clamp01(rotationSpeed * dt)));
        }
        moving = true;
        notMovingTime = 0;
        // A mining swing outranks running and idling. EndMining picks the right animation once the
        // swing is over.
        if (!hitDirt) SetAnimation(Const::ANIMATE_RUN);
    } else {
        moving = false;
        if (!hitDirt) SetAnimation(Const::ANIMATE_IDLE);
    }
}

// ---------------------------------------------------------------- animation

void PlayerController::SetAnimation(const std::string& animationString) {
    // Repeating the current animation does nothing, except for climbing, whose trigger is set
    // again on every frame that Climb moves the digger.
    if (animationString == prevAnimString && animationString != Const::ANIMATE_CLIMB) return;
    // The old trigger is cleared before the new one is set, so the two are not left set together.
    // On the first call there is no old one.
    if (playerAnimator && !prevAnimString.empty()) playerAnimator->ResetTrigger(prevAnimString);
    prevAnimString = animationString;
    if (playerAnimator) playerAnimator->SetTrigger(animationString);
}

// Falls back to running or idling after a short wait rather than at once. If another block is hit
// meanwhile, hitDirt is true again and the mining animation is left to go on.
void PlayerController::EndMining() {
    hitDirt = false;
    StartCoroutine(Util::QuickIEnumerator(Time::deltaTime(), nullptr, [this] {
        if (hitDirt) return;
        SetAnimation(moving ? Const::ANIMATE_RUN : Const::ANIMATE_IDLE);
    }));
}

// ---------------------------------------------------------------- feedback

bool PlayerController::VibrationSwitchedOn() const {
    // Vibration counts as switched on when there is no UI manager or settings canvas to ask.
    UIManager* ui = UIManager::instance();
    return !ui || !ui->settingsCanvas || ui->settingsCanvas->GetVibrationON();
}

void PlayerController::Vibrate(float overrideBuffer) {
    if (!VibrationSwitchedOn() || !canVibrate) return;
    // Callers vibrate in the middle of collecting and paying, so a failure of the haptics is
    // logged here and does not break off their bookkeeping.
    try {
        Haptics::Instance().Pop();
        StartCoroutine(VibrationBuffer(overrideBuffer));
    } catch (const std::exception& e) {
        Log::Error("caught exception {}", e.what());
    } catch (...) {
        Log::Error("caught exception of an unknown kind");
    }
}

// Blocks further vibration for overrideBuffer seconds, counted in frame times. With 0 the loop is
// skipped and canVibrate is true again at once; with 0.2 it stays false until the frames add up to
// 0.2 seconds.
Routine PlayerController::VibrationBuffer(float overrideBuffer) {
    const float coolDown = overrideBuffer != vibrationBuffer ? overrideBuffer : vibrationBuffer;
    currentTime = 0;
    canVibrate = false;
    while (currentTime < coolDown) {
        currentTime += Time::deltaTime();
        co_await NextFrame();
    }
    canVibrate = true;
}

void PlayerController::OnCappedLevel(int levelIndex, float floorFrom, float floorTo) {
    LevelManager* lm = LevelManager::instance();
    // Concerns only a character standing on the dirt of the site being played; layers finished
    // elsewhere leave it alone.
    if (!onDirt || !myRB || !lm || levelIndex != lm->currentLevel) return;
    myRB->SetKinematic(true);
    // Left where it stood, the body would be inside the layer, and the physics would push it
    // out underneath, below the layer it has to dig.
    const Vec3 at = transform()->position();
    constexpr float STANDING = 0.5f;  // feet this far under the layer's top still stand on it
    // Raises only a body standing on or sunk into the layer. If the floor goes from 2 to 3, feet
    // at 1.6 lie between 1.5 and 3 and move to 2.6, while feet at 1.2 are left alone.
    if (floorTo > floorFrom && !onLadder && !onLift && at.y > floorFrom - STANDING && at.y < floorTo) {
        myRB->SetPosition({at.x, at.y + (floorTo - floorFrom), at.z});
        myRB->SetVelocity(Vec3(0.0f));
    }
    StartCoroutine(Util::QuickIEnumerator(Time::deltaTime(), nullptr, [this] {
        // Held still for this frame only, also when the character left the dirt meanwhile (a
        // climb started on a body left kinematic would hang on the ladder for good). A lift
        // ride holds the body itself and lets it go when it ends.
        if (!onLift) myRB->SetKinematic(false);
    }));
}

// Pushes along the world's negative z, whatever way the character faces.
void PlayerController::AddForceBackWards() {
    if (myRB) myRB->AddForce(Vec3(0, 0, -PUSH_BACK_IMPULSE), ForceMode::Impulse);
}

// ---------------------------------------------------------------- ladders and lifts

void PlayerController::RefreshGuidance() {
    // Reads the ladder and lift flags through RouteTo, so callers must set those flags first or
    // the line is drawn for the old place.
    TutorialManager* tm = TutorialManager::instance();
    if (tm && tm->step10) {
        ShowToScienceDonate();
    } else {
        ShowPath();
    }
}

void PlayerController::OnEnterDirt() {
    // Climbing on up past the dirt is not standing on it. On the ground the same push walks
    // away from the camera, and a block run into that way is stood on like any other (else the
    // swing is cut short and the layer's finish does not count as the character's).
    if (onLadder && joyStick && joyStick->Vertical() > 0) return;
    // Set on the ground as well as after a climb; the lines below only end a climb.
    onDirt = true;
    if (!onLadder) return;
    // Climbed down onto the pit floor.
    SetAnimation(Const::ANIMATE_IDLE);
    canTopLadder = true;
    onLadder = false;
    climbingLadder = nullptr;
    // Undoes what OnEnterLadder did: gravity returns and the pets come out again. The flags are
    // cleared beforehand so that the new route does not start on the rungs.
    if (myRB) myRB->SetUseGravity(true);
    if (Player* p = Player::instance()) p->ShowAllPet();
    RefreshGuidance();
    const Vec3 at = transform()->position();
    Log::Info("stepped off the ladder onto the dirt at ({:.1f}, {:.1f}, {:.1f})", at.x, at.y, at.z);
}

// Ends a climb at the foot without touching onDirt. Climb calls this only while canTopLadder is
// true, so that flag needs no reset here.
void PlayerController::LetGoOfLadder() {
    onLadder = false;
    climbingLadder = nullptr;
    if (myRB) myRB->SetUseGravity(true);
    SetAnimation(Const::ANIMATE_IDLE);
    if (Player* p = Player::instance()) p->ShowAllPet();
    RefreshGuidance();
    Log::Info("let go of the ladder");
}

void PlayerController::OnEnterLadder(Ladder* ladder, bool goingUp) {
    if (!ladder) return;
    climbingLadder = ladder;
    climbingWay = goingUp ? 1.0f : -1.0f;
    // With gravity on, the body would sink between the velocity updates and during the step onto
    // the rungs.
    if (myRB) myRB->SetUseGravity(false);
    // Fixed before the turn starts, so any drift while turning does not change the height of the
    // first step.
    const float targetHeight = transform()->position().y + (goingUp ? LADDER_STEP : -LADDER_STEP);
    onLadder = true;
    // Held false until the step onto the rungs is done, which keeps the climb from being ended at
    // the top or let go at the foot while the tweens still run.
    canTopLadder = false;
    if (Player* p = Player::instance()) p->HideAllPet();
    Log::Info("climbing the ladder {}", goingUp ? "up" : "down");
    Transform* rungs = ladder->transform();
    // Turn first, then step: the move starts from the completion of the rotation, and control of
    // the climb's ends comes back only when both are done.
    DORotate(transform(), Vec3(0.0f), LADDER_TURN_SECONDS).OnComplete([this, rungs, targetHeight] {
        SetAnimation(Const::ANIMATE_CLIMB);
        const Vec3 at = rungs->position();
        // Centres the digger on the ladder in x and stands it off in z. Only the z part of the
        // ladder's forward vector is used, so a ladder facing negative z puts it on the other
        // side.
        const Vec3 onRungs(at.x, targetHeight, at.z + LADDER_REACH * rungs->forward().z);
        DOMove(transform(), onRungs, LADDER_STEP_SECONDS).OnComplete([this] {
            // Climb goes on setting velocities while the step runs; the rest of that speed is
            // dropped here.
            if (myRB) myRB->SetVelocity(Vec3(0.0f));
            SetAnimation(Const::ANIMATE_CLIMB);
            canTopLadder = true;
            RefreshGuidance();
        });
    });
}

void PlayerController::OnTopLadder() {
    if (!onLadder || !canTopLadder) return;
    // Keeps Update from calling Climb, whose velocity and rotation would disturb the two steps.
    liftControl = false;
    onDirt = false;
    hitDirt = false;
    // A step up over the top rung, then one forward onto the surface.
    DOMove(transform(), Vec3(0, TOP_STEP_UP, 0), TOP_STEP_SECONDS).SetRelative().OnComplete([this] {
        // Touching dirt during the step up can set onDirt again through OnEnterDirt, so it is
        // cleared once more here and again at the end.
        onDirt = false;
        hitDirt = false;
        SetAnimation(Const::ANIMATE_IDLE);
        DOMove(transform(), Vec3(0, 0, TOP_STEP_FORWARD), TOP_STEP_SECONDS).SetRelative().OnComplete([this] {
            liftControl = true;
            if (myRB) myRB->SetVelocity(Vec3(0.0f));
            // onLadder stays true through both steps and gravity stays off with it; both are put
            // right only once the character is on the surface.
            onLadder = false;
            climbingLadder = nullptr;
            if (myRB) myRB->SetUseGravity(true);
            canTopLadder = true;
            onDirt = false;
            if (Player* p = Player::instance()) p->ShowAllPet();
            RefreshGuidance();
            const Vec3 at = transform()->position();
            Log::Info("climbed out of the pit onto ({:.1f}, {:.1f}, {:.1f})", at.x, at.y, at.z);
        });
    });
}

void PlayerController::TakeLift(bool goingUp, Lift* lift) {
    if (!lift) return;
    if (joyStick) joyStick->SetPaused(true);
    liftControl = false;
    onLift = true;
    if (myRB) {
        myRB->SetVelocity(Vec3(0.0f));
        myRB->SetAngularVelocity(Vec3(0.0f));
        // A kinematic body is moved by the tweens alone, without gravity or collisions pushing it
        // off the platform.
        myRB->SetKinematic(true);
    }
    SetAnimation(Const::ANIMATE_IDLE);
    if (Player* p = Player::instance()) p->HideAllPet();
    liftCarrierAssigned = lift->GetUnusedPlatform();
    // Every platform taken: the ride goes on without one rather than leave the character held.
    Transform* carrier = liftCarrierAssigned ? liftCarrierAssigned->transform() : nullptr;
    Transform* bottom = lift->bottomLiftTrigger ? lift->bottomLiftTrigger->transform() : nullptr;
    Transform* top = lift->topOfLift;
    if (!bottom || !top) {
        Log::Error("TakeLift: the lift has no {}; the ride is off", bottom ? "top landing" : "bottom end");
        // Used here to undo the holds taken above: it frees the body, the stick and the platform.
        // With no lift passed, the exit is the character's own z, so it does not walk anywhere.
        OnLiftReachTop(nullptr);
        return;
    }
    // Euler angles in degrees: for an upright lift, up is (0, 1, 0) and this gives (0, 180, 0), a
    // half turn about y.
    const Vec3 riding = 180.0f * top->up();
    Log::Info("riding the lift {}", goingUp ? "up" : "down");

    if (goingUp) {
        liftState = LiftState::UP;
        HidePath();
        if (carrier) carrier->SetPosition(bottom->position());
        DORotate(transform(), riding, LIFT_BOARD_SECONDS);
        // The ascent starts when the boarding move completes, so platform and character leave the
        // same spot. They are separate tweens that stay together by sharing height and duration.
        DOMove(transform(), bottom->position(), LIFT_BOARD_SECONDS).OnComplete([this, carrier, top, lift] {
            onDirt = false;
            const float height = top->position().y;
            if (carrier) DOMoveY(carrier, height, LIFT_UP_SECONDS);
            // Kept so that OnLiftReachTop can kill it.
            liftUpTween = DOMoveY(transform(), height, LIFT_UP_SECONDS).OnComplete([this, lift] {
                OnLiftReachTop(lift);
            });
        });
    } else {
        liftState = LiftState::DOWN;
        DOMove(transform(), top->position(), LIFT_BOARD_SECONDS);
        if (carrier) carrier->SetPosition(top->position());
        // The move and the turn last equally long, so the character stands over the platform when
        // the descent begins.
        DORotate(transform(), riding, LIFT_BOARD_SECONDS).OnComplete([this, carrier, bottom] {
            // Stops a little above the bottom trigger, both for the platform and for the
            // character.
            const float height = bottom->position().y + LIFT_FLOOR_CLEARANCE;
            if (carrier) DOMoveY(carrier, height, LIFT_DOWN_SECONDS);
            DOMoveY(transform(), height, LIFT_DOWN_SECONDS).OnComplete([this] { OnLiftReachDirt(); });
        });
    }
}

// The platform's tween is killed before it is switched off, since it may still be moving. Clearing
// the pointer makes a second call harmless.
void PlayerController::ReleaseCarrier() {
    if (!liftCarrierAssigned) return;
    Tweens::Kill(liftCarrierAssigned->transform());
    liftCarrierAssigned->SetActive(false);
    liftCarrierAssigned = nullptr;
}

void PlayerController::OnLiftReachDirt() {
    onDirt = true;
    transform()->SetParent(nullptr);
    transform()->SetLocalScale(Vec3(1.0f));
    if (joyStick) joyStick->SetPaused(false);
    // The stick works again from here, but onLift remains true until the step off the platform is
    // finished, and the pets and the guidance wait for that too.
    liftControl = true;
    if (myRB) myRB->SetKinematic(false);
    SetAnimation(Const::ANIMATE_RUN);
    ReleaseCarrier();
    const Vec3 at = transform()->position();
    Log::Info("the lift reached the pit floor at ({:.1f}, {:.1f}, {:.1f})", at.x, at.y, at.z);
    // Relative, so the character moves LIFT_STEP_OFF units in the direction it faces.
    DOMove(transform(), transform()->forward() * LIFT_STEP_OFF, LIFT_STEP_OFF_SECONDS)
        .SetRelative()
        .OnComplete([this] {
            if (Player* p = Player::instance()) p->ShowAllPet();
            onLift = false;
            liftState = LiftState::NONE;
            RefreshGuidance();
            SetAnimation(Const::ANIMATE_IDLE);
        });
}

void PlayerController::OnLiftReachTop(Lift* lift) {
    onDirt = false;
    hitDirt = false;
    SetAnimation(Const::ANIMATE_RUN);
    ReleaseCarrier();
    liftUpTween.Kill();
    // Worked out now and captured by value, so the later tweens do not need the lift. Without an
    // exit the present z is used.
    const float exitZ = lift && lift->liftExit ? lift->liftExit->position().z : transform()->position().z;
    DORotate(transform(), Vec3(0.0f), LIFT_BOARD_SECONDS).OnComplete([this, exitZ] {
        // Speed based, so the third argument is units per second and not a duration: 6 units at a
        // speed of 3 take 2 seconds.
        DOMoveZ(transform(), exitZ, speed).SetSpeedBased().OnComplete([this] {
            if (myRB) myRB->SetKinematic(false);
            if (joyStick) joyStick->SetPaused(false);
            transform()->SetLocalScale(Vec3(1.0f));
            if (Player* p = Player::instance()) p->ShowAllPet();
            // The ride's flags are cleared before the guidance is redrawn, otherwise RouteTo would
            // still lead over the top of the lift.
            onLift = false;
            liftControl = true;
            liftState = LiftState::NONE;
            RefreshGuidance();
            const Vec3 at = transform()->position();
            Log::Info("stepped off the lift onto ({:.1f}, {:.1f}, {:.1f})", at.x, at.y, at.z);
        });
    });
}

// ---------------------------------------------------------------- carrying and paying

void PlayerController::OnCollect(FossilCollectible* collectible) {
    Player* player = Player::instance();
    if (!collectible || !player) return;
    // A full bag leaves the bone where it is and only points the way to a place that takes bones.
    if (player->collectibleAmt >= player->maxCarryCapacity) {
        RefreshGuidance();
        return;
    }
    Vibrate(0);
    collectible->taken = true;
    collectible->StopLifeTime();
    player->collectibleAmt += 1;
    currentCollectibleCounter += 1;
    // The bone flies to the present top of the stack, and only then does the top rise. Three bones
    // of diameter 0.5 land at 0, 0.5 and 1.0, and the next one goes to 1.5.
    collectible->DoFly(bagPos, currentBagYOffSet, false);
    currentBagYOffSet += collectible->myDiamater;
    collected.push_back(collectible);
    RefreshNameTag();
    if (player->collectibleAmt >= player->maxCarryCapacity)
        Log::Info("bag full: {} of {} bones", currentCollectibleCounter, player->maxCarryCapacity);
}

void PlayerController::RefreshNameTag() {
    Player* player = Player::instance();
    if (!playerFloatingName || !player) return;
    playerFloatingName->UpdateFloatingNameText(player->playerLevel, currentCollectibleCounter,
                                               player->maxCarryCapacity, player->CalculateExpFillAmt());
}

// Moves the tutorial on when the last bone has been sold. Flags are saved or changed here, while
// the gold thresholds come from TutorialManager.
void PlayerController::OnBagEmptiedAtStation() {
    TutorialManager* tutorial = TutorialManager::instance();
    Player* player = Player::instance();
    if (!tutorial || !player) return;
    SaveManager* save = SaveManager::instance();
    if (tutorial->step4) {
        if (save) save->SaveTutorialProgress(false, true, false, false, false, false);
        ShowToDirtAreaPath(false);
    }
    // Only the first open milestone is looked at; it waits while the gold falls short.
    if (tutorial->step6) {
        // Returning leaves step6 set, so the same milestone is tried again the next time the bag
        // is emptied.
        if (player->Gold() < TutorialManager::HELPER_HUB_GOLD) return;
        ShowToHelperZone();
        tutorial->step6 = false;
        // step8 is looked at only on the next emptied bag, because it sits in the other branch of
        // this chain.
        tutorial->step8 = true;
    } else if (tutorial->step8) {
        if (player->Gold() < TutorialManager::SCIENCE_LAB_GOLD) return;
        ShowToSciencelabUnlock();
        tutorial->step8 = false;
    } else if (tutorial->step11) {
        if (player->Gold() < TutorialManager::NEXT_SITE_GOLD) return;
        LevelManager* levels = LevelManager::instance();
        Level* level = levels ? levels->GetCurrentLevel() : nullptr;
        SubmissionCheckPoint* unlocker = level ? level->GetLevelUnlocker() : nullptr;
        // If the next site is already unlocked there is nothing to lead to, and the tutorial is
        // saved as complete. Either way step11 is closed afterwards.
        if (unlocker && unlocker->unlocked) {
            if (save) save->SaveTutorialProgress(true, true, true, true, true, true);
            tutorial->tutorialCompleted = true;
        } else {
            ShowNewLevelUnlock();
        }
        tutorial->step11 = false;
    }
}

// Sells one bone per call, so emptying a bag takes as many calls as it holds bones of this site.
void PlayerController::EarnMoney(Transform* target, int perBone, std::function<void()> callBack,
                                 SubmissionCheckPoint* checkPointRef) {
    if (currentCollectibleCounter <= 0) return;
    if (showingPath) HidePath();
    const int site = CurrentSite();
    // The most recently picked-up bone of this site.
    auto it = std::find_if(collected.rbegin(), collected.rend(),
                           [site](const FossilCollectible* bone) { return bone && bone->fossilID == site; });
    // Bones of other sites stay in the bag; with nothing else in it the station shows its pop-up
    // and no gold moves.
    if (it == collected.rend()) {
        if (checkPointRef) checkPointRef->ShowWrongBoneMoneyPopUI();
        return;
    }
    FossilCollectible* bone = *it;
    currentBagYOffSet -= bone->myDiamater;
    currentCollectibleCounter -= 1;
    // A reverse iterator's base() points one element further on, so it has to be advanced first.
    // Selling B out of A, B, C, it.base() is C while std::next(it).base() is B.
    collected.erase(std::next(it).base());
    // The bones above the sold one close the gap.
    for (size_t i = 0; i < collected.size(); ++i)
        if (FossilCollectible* b = collected[i])
            b->DoFly(bagPos, b->myDiamater * static_cast<float>(i), false);

    Player* player = Player::instance();
    if (player) {
        // Held at 0 or above, since this count is kept apart from the bag's own counter.
        if (player->collectibleAmt > 0) player->collectibleAmt -= 1;
        // The HUD's counter moves when the bone lands.
        player->AddGold(perBone, false, true);
    }
    if (callBack) callBack();

    // Everything in this block happens once per emptied bag, not per bone, including the save of
    // what the station has received.
    if (currentCollectibleCounter <= 0) {
        Log::Info("the bag is sold at site {}: {} gold in the purse", site, player ? player->Gold() : 0);
        OnBagEmptiedAtStation();
        if (checkPointRef) {
            checkPointRef->HideSpeechBubble(
                SubmissionCheckPoint::BUBBLE_CLOSE_DELAY, nullptr, [checkPointRef] {
                    if (checkPointRef->normalEarnMoneyPopUP)
                        checkPointRef->normalEarnMoneyPopUP->gameObject()->SetActive(true);
                });
            if (player && player->playerLevel > 3)
                if (AdsManager* ads = AdsManager::instance()) ads->ShowInterstitialAd();
            if (SaveManager* save = SaveManager::instance())
                save->SaveCollectibleAmt(site, checkPointRef->moneyReceived, checkPointRef->earnMoney,
                                         checkPointRef->monument);
        }
    }
    RefreshNameTag();

    // The bone has left collected by now, so restacking cannot redirect its flight. It goes back
    // to the pool on landing and must not be used after that.
    bone->DoFly(target, 0, true, [this, bone] {
        Vibrate(0.2f);
        if (AudioManager* audio = AudioManager::instance()) audio->PlayBoneSubmitSFX();
        if (CollectibleManager* pools = CollectibleManager::instance()) pools->PoolFossilCollectible(bone);
        if (Player* p = Player::instance()) p->UpdatePlayerGoldUI();
    });
}

void PlayerController::EarnMoneyAds(int perBone, std::function<void()> callBack,
                                    SubmissionCheckPoint* checkPointRef) {
    if (currentCollectibleCounter <= 0) return;
    if (showingPath) HidePath();
    AdsManager* ads = AdsManager::instance();
    if (!ads) return;
    // The bag is counted inside the reward callback, not when the button is pressed, because bones
    // can come or go before the reward arrives. Unlike EarnMoney, this buys the bones of every
    // site.
    ads->ShowRewardedAd(
        [this, perBone, callBack = std::move(callBack), checkPointRef] {
            const int32_t n = static_cast<int32_t>(collected.size());
            if (n <= 0) return;
            currentCollectibleCounter -= n;
            Player* player = Player::instance();
            if (player) {
                // MinusCollectible refuses an amount above what is held, so the request is capped
                // to keep it from doing nothing.
                player->MinusCollectible(std::min(n, player->collectibleAmt), false);
                // Multiplied in 64 bits: 50,000 bones at 50,000 gold make 2,500,000,000, which is
                // past the 32-bit maximum and is capped at 2,147,483,647 before AddGold.
                const int64_t total = static_cast<int64_t>(perBone) * n;
                // One multiplied credit, one floating text.
                player->AddGold(
                    static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max())), true,
                    true);
            }
            if (callBack) callBack();
            RefreshNameTag();
            Transform* target = checkPointRef ? checkPointRef->transform() : transform();
            // Loops over a copy because each landing erases its bone from collected, which would
            // invalidate iterators into the original.
            for (FossilCollectible* bone : std::vector<FossilCollectible*>(collected)) {
                if (!bone) continue;
                bone->DoFly(target, 0, true, [this, bone] {
                    std::erase(collected, bone);
                    Vibrate(0.2f);
                    if (CollectibleManager* pools = CollectibleManager::instance())
                        pools->PoolFossilCollectible(bone);
                    if (Player* p = Player::instance()) p->UpdatePlayerGoldUI();
                });
            }
            // The stack counts as empty at once, although the bones leave collected only as they
            // land.
            currentBagYOffSet = 0;
            Log::Info("the ads station bought {} bones at {} gold each", n, perBone);
        },
        nullptr);
}

// Donates one bone per call. The first check covers a finished monument and an empty bag, so
// back() below always has an element.
void PlayerController::PayMonument(Transform* target, SubmissionCheckPoint* monument) {
    if (!monument || currentCollectibleCounter <= 0 || monument->monumentFinished || collected.empty())
        return;
    const int site = CurrentSite();
    // Only the top bone counts: a foreign one blocks the donation until it leaves the bag.
    FossilCollectible* bone = collected.back();
    if (!bone || bone->fossilID != site) {
        monument->ShowWrongBoneScienceLabPopUI();
        return;
    }
    if (showingPath) HidePath();
    currentBagYOffSet -= bone->myDiamater;
    currentCollectibleCounter -= 1;
    // One bone counts as a fee of 1. The fee is credited before building, and monumentFinished is
    // read only after both calls.
    monument->GainMonumentFee(1, true);
    monument->BuildMonument();
    RefreshNameTag();
    // The donated bone was on top, so the others keep their places and no restacking is needed as
    // in EarnMoney.
    collected.pop_back();
    Player* player = Player::instance();
    if (player && player->collectibleAmt > 0) player->collectibleAmt -= 1;
    Vibrate(0.5f);
    // A finished monument is turned away at the start, so this is reached only by the donation
    // that completes it, and the event is logged once.
    if (monument->monumentFinished)
        if (AnalyticsManager* analytics = AnalyticsManager::instance())
            analytics->LogAnalyticsEvent(AnalyticsManager::LOGEVENTTYPE::COMPLETED_MONUMENT, site);

    if (currentCollectibleCounter <= 0) {
        SaveManager* save = SaveManager::instance();
        TutorialManager* tutorial = TutorialManager::instance();
        // Emptying the bag here closes the donation step. The progress is saved between setting
        // step10 and step11, through explicit arguments rather than from the flags.
        if (tutorial && tutorial->step9) {
            tutorial->step9 = false;
            tutorial->step10 = true;
            if (save) save->SaveTutorialProgress(false, true, true, true, true, false);
            tutorial->step11 = true;
        }
        // Asked at any level; the ads manager applies its own rules.
        if (AdsManager* ads = AdsManager::instance()) ads->ShowInterstitialAd();
        if (save)
            save->SaveCollectibleAmt(site, monument->monumentMoneyReceived, monument->earnMoney,
                                     monument->monument);
    }

    // The callback uses both pointers later, so monument and bone have to outlive the jump.
    bone->DoJump(target, [monument, bone] {
        if (monument->dnaShooter) monument->dnaShooter->ShootDNA();
        if (CollectibleManager* pools = CollectibleManager::instance()) pools->PoolFossilCollectible(bone);
        if (Player* p = Player::instance()) p->UpdatePlayerGoldUI();
    });
}

// Pays a price bit by bit, one tick per call, with ticks that grow the longer the payment lasts.
// In one-shot mode the full oneShotPrice is paid or nothing.
void PlayerController::PayUnlock(Transform*, SubmissionCheckPoint* checkPoint, bool oneShot,
                                 int oneShotPrice) {
    Player* player = Player::instance();
    if (!player || !checkPoint) return;
    // A tick never asks for more than is still to pay of the price: a player holding the price
    // always completes the purchase, where the growing last tick would find the purse too light
    // and stop a coin or two short.
    const int32_t due = checkPoint->myUnlockCost - checkPoint->moneyReceived;
    auto tick = [&] {
        // The fraction is cut off: a tickSpeed of 3.7 gives a rate of 4. With only 3 still due,
        // the tick is 3.
        const int32_t rate = static_cast<int32_t>(tickSpeed + 1);
        return due > 0 ? std::min(rate, due) : rate;
    };
    const int32_t step = tick();
    const int32_t left = player->Gold() - step;
    if (left < 0) {
        // A purse too light for the tick puts the speed back to its starting value, so the next
        // payment begins slowly.
        tickSpeed = 1;
        return;
    }
    if (oneShot) {
        if (player->Gold() >= oneShotPrice) {
            player->MinusGold(oneShotPrice, true);
            checkPoint->GainUnlockFee(oneShotPrice, true);
        }
        return;
    }
    // Grows by 2 for each second of payment: after 3 seconds a tickSpeed of 1 has become 7, and a
    // tick asks for up to 8 gold.
    tickSpeed += 2 * Time::deltaTime();
    const int32_t amount = tick();
    bool paid = false;
    // The amount was worked out again after the speed grew and can exceed the step tested above,
    // so the purse is compared once more.
    if (player->Gold() >= amount) {
        player->MinusGold(amount, true);
        checkPoint->GainUnlockFee(amount, true);
        paid = true;
    }
    Vibrate(0.5f);
    // The checkpoint's share is kept with every tick that moved gold, so the gold that left the
    // purse is never lost to a game that stops mid-payment.
    if (paid)
        if (SaveManager* save = SaveManager::instance())
            save->SaveCheckPointUnlockFee(checkPoint->myLevelIndex, checkPoint->moneyReceived,
                                          checkPoint->helperHub, checkPoint->monument, checkPoint->petHub,
                                          checkPoint->unlockLevel);
}

// ---------------------------------------------------------------- guidance

int PlayerController::CurrentSite() {
    // Without a level manager the first site, index 0, is assumed.
    LevelManager* levels = LevelManager::instance();
    return levels ? levels->currentLevel : 0;
}

bool PlayerController::BagFull() const {
    Player* player = Player::instance();
    return player && player->collectibleAmt >= player->maxCarryCapacity;
}

namespace {
// Every point of the path floats a unit over what it marks; points at the top of a ladder or a
// lift are also a unit back, on the surface side of the opening.
Vec3 Raised(const Transform* t) {
    return t->position() + Vec3(0, 1, 0);
}
Vec3 RaisedBack(const Transform* t) {
    return t->position() + Vec3(0, 1, -1);
}
}  // namespace

// Lists the points from the character to the destination, by way of the lift or ladder when it is
// in the pit. From the floor with a ladder that makes four: character, foot, top, destination.
// From the surface it is a straight line of two.
std::vector<Vec3> PlayerController::RouteTo(const Vec3& destination) const {
    std::vector<Vec3> points{Raised(transform())};
    LevelManager* levels = LevelManager::instance();
    DirtArea* pit = levels ? levels->GetCurrentDirtArea() : nullptr;
    // A missing trigger or landing is left out, and the line joins the neighbouring points
    // instead.
    auto add = [&points](const Transform* t, bool back) {
        if (t) points.push_back(back ? RaisedBack(t) : Raised(t));
    };
    if (pit && pit->isLiftOn && pit->lift) {
        Lift* lift = pit->lift;
        // onLift is tested before onDirt because both can be true during a ride, and a rider needs
        // only the top. The ladder branch keeps the same order for the same reason.
        if (onLift) {
            add(lift->topOfLift, true);
        } else if (onDirt) {
            add(lift->bottomLiftTrigger ? lift->bottomLiftTrigger->transform() : nullptr, false);
            add(lift->topOfLift, true);
        }
    } else if (pit && pit->ladder) {
        Ladder* ladder = pit->ladder;
        if (onLadder) {
            add(ladder->upTrigger ? ladder->upTrigger->transform() : nullptr, true);
        } else if (onDirt) {
            add(ladder->downTrigger ? ladder->downTrigger->transform() : nullptr, false);
            add(ladder->upTrigger ? ladder->upTrigger->transform() : nullptr, true);
        }
    }
    points.push_back(destination);
    return points;
}

void PlayerController::DrawPath(const std::vector<Vec3>& points, bool tutorialPath) {
    if (!playerLineRenderer) return;
    showingPath = true;
    // Raised here and lowered by HidePath; in between, ShowPath leaves the tutorial's line in
    // place.
    if (tutorialPath) showingToDirtArea = true;
    Util::ResetPosition(playerLineRenderer);
    playerLineRenderer->gameObject()->SetActive(true);
    playerLineRenderer->SetPositions(points);
}

void PlayerController::HidePath() {
    showingPath = false;
    showingToDirtArea = false;
    // The old points are dropped along with both flags, so the next path starts from nothing and
    // ShowPath may draw again.
    Util::ResetPosition(playerLineRenderer);
    if (playerLineRenderer) playerLineRenderer->gameObject()->SetActive(false);
}

void PlayerController::ShowPath() {
    // A tutorial line outranks the ordinary one to the station and must be hidden before this
    // draws.
    if (showingToDirtArea) return;
    LevelManager* levels = LevelManager::instance();
    Level* level = levels ? levels->GetCurrentLevel() : nullptr;
    TutorialManager* tutorial = TutorialManager::instance();
    if (tutorial && tutorial->step9) {
        // A resumed tutorial whose donation is still open.
        SubmissionCheckPoint* lab = level ? level->GetMonumentCheckPoint() : nullptr;
        // The monument may already be complete when the step is still open; the step is then
        // closed and saved as in PayMonument, without drawing a line.
        if (lab && lab->monumentFinished) {
            tutorial->step9 = false;
            if (SaveManager* save = SaveManager::instance())
                save->SaveTutorialProgress(false, true, true, true, true, false);
            tutorial->step10 = true;
            tutorial->step11 = true;
        } else if (BagFull()) {
            ShowToSciencelab();
        }
        // While step9 is open the selling station is never offered, even with a full bag.
        return;
    }
    // With room left in the bag there is nowhere to send the player, so any ordinary line is taken
    // away.
    if (!BagFull()) {
        HidePath();
        return;
    }
    SubmissionCheckPoint* station = level ? level->GetEarnMoneyCheckPoint() : nullptr;
    if (!station) return;
    DrawPath(RouteTo(Raised(station->transform())), false);
}

void PlayerController::ShowToScienceDonate() {
    // Unlike ShowPath, a bag that is not full leaves the present line as it is.
    if (!BagFull()) return;
    LevelManager* levels = LevelManager::instance();
    Level* level = levels ? levels->GetCurrentLevel() : nullptr;
    SubmissionCheckPoint* lab = level ? level->GetMonumentCheckPoint() : nullptr;
    if (!lab) return;
    Transform* donation = lab->buildCollider ? lab->buildCollider->transform() : lab->transform();
    DrawPath(RouteTo(Raised(donation)), true);
}

void PlayerController::ShowToSciencelab() {
    LevelManager* levels = LevelManager::instance();
    Level* level = levels ? levels->GetCurrentLevel() : nullptr;
    SubmissionCheckPoint* lab = level ? level->GetMonumentCheckPoint() : nullptr;
    if (!lab) return;
    Transform* display = lab->monumentBuiltCanvas ? lab->monumentBuiltCanvas->transform() : lab->transform();
    // Always by the ladder.
    std::vector<Vec3> points{Raised(transform())};
    // level needs no check of its own: a lab was found, and it can only have come from a level.
    DirtArea* pit = level->dirtArea;
    Ladder* ladder = pit ? pit->ladder : nullptr;
    Transform* up = ladder && ladder->upTrigger ? ladder->upTrigger->transform() : nullptr;
    Transform* down = ladder && ladder->downTrigger ? ladder->downTrigger->transform() : nullptr;
    if (onLadder) {
        if (up) points.push_back(RaisedBack(up));
    } else if (onDirt) {
        if (down) points.push_back(Raised(down));
        if (up) points.push_back(RaisedBack(up));
    }
    points.push_back(Raised(display));
    // Drawn as an ordinary path, so a later ShowPath is free to replace or hide it.
    DrawPath(points, false);
}

// A null target changes nothing, which lets callers pass on a checkpoint lookup that found none.
// The line is always direct, without ladder or lift points.
void PlayerController::ShowTwoPointPath(Transform* target) {
    if (!target) return;
    DrawPath({Raised(transform()), Raised(target)}, true);
}

void PlayerController::ShowToDirtAreaPath(bool step2) {
    LevelManager* levels = LevelManager::instance();
    DirtArea* pit = levels ? levels->GetCurrentDirtArea() : nullptr;
    if (!pit) return;
    ShowTwoPointPath(pit->transform());
    // The waiting coroutine is started on the controller and only once a pit has been found; step2
    // is handed on to it unchanged.
    if (TutorialManager* tutorial = TutorialManager::instance()) StartCoroutine(tutorial->WaitHitDirt(step2));
}

namespace {
// Aims at the price's fill image when there is one and at the checkpoint itself otherwise; null
// stays null for ShowTwoPointPath.
Transform* PriceDisplay(SubmissionCheckPoint* cp) {
    if (!cp) return nullptr;
    return cp->fillUnlockIMG ? cp->fillUnlockIMG->transform() : cp->transform();
}
}  // namespace

void PlayerController::ShowToHelperZone() {
    LevelManager* levels = LevelManager::instance();
    Level* level = levels ? levels->GetCurrentLevel() : nullptr;
    // A level without a helper zone yields null all the way through, and the line stays as it was.
    ShowTwoPointPath(PriceDisplay(level ? level->GetIdleHelperZone() : nullptr));
}

void PlayerController::ShowToSciencelabUnlock() {
    LevelManager* levels = LevelManager::instance();
    Level* level = levels ? levels->GetCurrentLevel() : nullptr;
    ShowTwoPointPath(PriceDisplay(level ? level->GetMonumentCheckPoint() : nullptr));
}

void PlayerController::ShowNewLevelUnlock() {
    LevelManager* levels = LevelManager::instance();
    // Only the first site leads the way to its level unlocker.
    if (!levels || levels->currentLevel != 0) return;
    Level* level = levels->GetCurrentLevel();
    ShowTwoPointPath(PriceDisplay(level ? level->GetLevelUnlocker() : nullptr));
}

}  // namespace bf::game
