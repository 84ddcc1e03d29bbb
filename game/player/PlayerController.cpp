#include "game/player/PlayerController.h"

#include <exception>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/services/Haptics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/collectibles/FossilCollectible.h"
#include "game/core/Const.h"
#include "game/core/Util.h"
#include "game/dig/Ladder.h"
#include "game/dig/LevelManager.h"
#include "game/dig/Lift.h"
#include "game/dig/LiftCarrier.h"
#include "game/dig/LiftTrigger.h"
#include "game/player/Player.h"
#include "game/services/AdsManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/FloatingNameText.h"
#include "game/ui/SettingsCanvas.h"
#include "game/ui/UIManager.h"

namespace bf::game {

void PlayerController::Awake() {
    RegisterSingleton();
}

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

    if (showingPath && playerLineRenderer && playerLineRenderer->positionCount() > 0)
        playerLineRenderer->SetPosition(0, transform()->position() + Vec3(0, 1, 0));

    // Counted while scripted moves hold the stick as well.
    if (!moving) {
        notMovingTime += dt;
        if (notMovingTime >= IDLE_ADVERT_SECONDS) {
            notMovingTime = 0;
            if (AdsManager* ads = AdsManager::instance()) ads->ShowInterstitialAd();
        }
    }

    if (!liftControl) return;
    const float horizontal = joyStick ? joyStick->Horizontal() : 0.0f;
    const float vertical = joyStick ? joyStick->Vertical() : 0.0f;
    if (onLadder) {
        Climb(vertical, dt);
    } else {
        MoveOnGround(horizontal, vertical, dt);
    }
}

void PlayerController::Climb(float vertical, float dt) {
    if (myRB) myRB->SetVelocity(Vec3(0, vertical * climbSpeed, 0));
    // Upright on the rungs; below 100 frames a second this is a snap. Turned the short way (a
    // blend of the angles themselves would swing 350 degrees round through 180 at high rates).
    transform()->SetRotation(Math::Nlerp(transform()->rotation(), Math::Identity(), Math::Clamp01(dt * 100)));
    if (vertical != 0) SetAnimation(Const::ANIMATE_CLIMB);
}

void PlayerController::MoveOnGround(float horizontal, float vertical, float dt) {
    Vec3 velocity(horizontal * speed, myRB ? myRB->velocity().y : 0.0f, vertical * speed);
    if (myRB) myRB->SetVelocity(velocity);
    if (horizontal != 0 || vertical != 0) {
        Vec3 flat(velocity.x, 0, velocity.z);
        if (glm::dot(flat, flat) >= 1e-10f) {
            Quat facing = Math::LookRotation(flat);
            transform()->SetRotation(Math::Nlerp(transform()->rotation(), facing, Math::Clamp01(rotationSpeed * dt)));
        }
        moving = true;
        notMovingTime = 0;
        if (!hitDirt) SetAnimation(Const::ANIMATE_RUN);
    } else {
        moving = false;
        if (!hitDirt) SetAnimation(Const::ANIMATE_IDLE);
    }
}

// ---------------------------------------------------------------- animation

void PlayerController::SetAnimation(const std::string& animationString) {
    if (animationString == prevAnimString && animationString != Const::ANIMATE_CLIMB) return;
    if (playerAnimator && !prevAnimString.empty()) playerAnimator->ResetTrigger(prevAnimString);
    prevAnimString = animationString;
    if (playerAnimator) playerAnimator->SetTrigger(animationString);
}

void PlayerController::EndMining() {
    hitDirt = false;
    StartCoroutine(Util::QuickIEnumerator(Time::deltaTime(), nullptr, [this] {
        if (hitDirt) return;
        SetAnimation(moving ? Const::ANIMATE_RUN : Const::ANIMATE_IDLE);
    }));
}

// ---------------------------------------------------------------- feedback

bool PlayerController::VibrationSwitchedOn() const {
    UIManager* ui = UIManager::instance();
    return !ui || !ui->settingsCanvas || ui->settingsCanvas->isVibrationOn;
}

void PlayerController::Vibrate(float overrideBuffer) {
    if (!VibrationSwitchedOn() || !canVibrate) return;
    try {
        Haptics::Instance().Pop();
        StartCoroutine(VibrationBuffer(overrideBuffer));
    } catch (const std::exception& e) {
        Log::Error("caught exception {}", e.what());
    } catch (...) {
        Log::Error("caught exception of an unknown kind");
    }
}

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

void PlayerController::OnCappedLevel(int levelIndex) {
    LevelManager* lm = LevelManager::instance();
    if (!onDirt || !myRB || !lm || levelIndex != lm->currentLevel) return;
    myRB->SetKinematic(true);
    StartCoroutine(Util::QuickIEnumerator(Time::deltaTime(), nullptr, [this] {
        // Held still for this frame only, also when the character left the dirt meanwhile (a
        // climb started on a body left kinematic would hang on the ladder for good). A lift
        // ride holds the body itself and lets it go when it ends.
        if (!onLift) myRB->SetKinematic(false);
    }));
}

void PlayerController::AddForceBackWards() {
    if (myRB) myRB->AddForce(Vec3(0, 0, -PUSH_BACK_IMPULSE), ForceMode::Impulse);
}

// ---------------------------------------------------------------- ladders and lifts

void PlayerController::RefreshGuidance() {
    TutorialManager* tm = TutorialManager::instance();
    if (tm && tm->step10) {
        ShowToScienceDonate();
    } else {
        ShowPath();
    }
}

void PlayerController::OnEnterDirt() {
    // Climbing on up past the dirt is not standing on it.
    if (joyStick && joyStick->Vertical() > 0) return;
    onDirt = true;
    if (!onLadder) return;
    // Climbed down onto the pit floor.
    SetAnimation(Const::ANIMATE_IDLE);
    canTopLadder = true;
    onLadder = false;
    if (myRB) myRB->SetUseGravity(true);
    if (Player* p = Player::instance()) p->ShowAllPet();
    RefreshGuidance();
    const Vec3 at = transform()->position();
    Log::Info("stepped off the ladder onto the dirt at ({:.1f}, {:.1f}, {:.1f})", at.x, at.y, at.z);
}

void PlayerController::OnEnterLadder(Ladder* ladder, bool goingUp) {
    if (!ladder) return;
    if (myRB) myRB->SetUseGravity(false);
    const float targetHeight = transform()->position().y + (goingUp ? LADDER_STEP : -LADDER_STEP);
    onLadder = true;
    canTopLadder = false;
    if (Player* p = Player::instance()) p->HideAllPet();
    Log::Info("climbing the ladder {}", goingUp ? "up" : "down");
    Transform* rungs = ladder->transform();
    DORotate(transform(), Vec3(0.0f), LADDER_TURN_SECONDS).OnComplete([this, rungs, targetHeight] {
        SetAnimation(Const::ANIMATE_CLIMB);
        const Vec3 at = rungs->position();
        const Vec3 onRungs(at.x, targetHeight, at.z + LADDER_REACH * rungs->forward().z);
        DOMove(transform(), onRungs, LADDER_STEP_SECONDS).OnComplete([this] {
            if (myRB) myRB->SetVelocity(Vec3(0.0f));
            SetAnimation(Const::ANIMATE_CLIMB);
            canTopLadder = true;
            RefreshGuidance();
        });
    });
}

void PlayerController::OnTopLadder() {
    if (!onLadder || !canTopLadder) return;
    liftControl = false;
    onDirt = false;
    hitDirt = false;
    // A step up over the top rung, then one forward onto the surface.
    DOMove(transform(), Vec3(0, TOP_STEP_UP, 0), TOP_STEP_SECONDS).SetRelative().OnComplete([this] {
        onDirt = false;
        hitDirt = false;
        SetAnimation(Const::ANIMATE_IDLE);
        DOMove(transform(), Vec3(0, 0, TOP_STEP_FORWARD), TOP_STEP_SECONDS).SetRelative().OnComplete([this] {
            liftControl = true;
            if (myRB) myRB->SetVelocity(Vec3(0.0f));
            onLadder = false;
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
        OnLiftReachTop(nullptr);
        return;
    }
    const Vec3 riding = 180.0f * top->up();
    Log::Info("riding the lift {}", goingUp ? "up" : "down");

    if (goingUp) {
        liftState = LiftState::UP;
        HidePath();
        if (carrier) carrier->SetPosition(bottom->position());
        DORotate(transform(), riding, LIFT_BOARD_SECONDS);
        DOMove(transform(), bottom->position(), LIFT_BOARD_SECONDS).OnComplete([this, carrier, top, lift] {
            onDirt = false;
            const float height = top->position().y;
            if (carrier) DOMoveY(carrier, height, LIFT_UP_SECONDS);
            liftUpTween = DOMoveY(transform(), height, LIFT_UP_SECONDS).OnComplete([this, lift] { OnLiftReachTop(lift); });
        });
    } else {
        liftState = LiftState::DOWN;
        DOMove(transform(), top->position(), LIFT_BOARD_SECONDS);
        if (carrier) carrier->SetPosition(top->position());
        DORotate(transform(), riding, LIFT_BOARD_SECONDS).OnComplete([this, carrier, bottom] {
            const float height = bottom->position().y + LIFT_FLOOR_CLEARANCE;
            if (carrier) DOMoveY(carrier, height, LIFT_DOWN_SECONDS);
            DOMoveY(transform(), height, LIFT_DOWN_SECONDS).OnComplete([this] { OnLiftReachDirt(); });
        });
    }
}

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
    liftControl = true;
    if (myRB) myRB->SetKinematic(false);
    SetAnimation(Const::ANIMATE_RUN);
    ReleaseCarrier();
    const Vec3 at = transform()->position();
    Log::Info("the lift reached the pit floor at ({:.1f}, {:.1f}, {:.1f})", at.x, at.y, at.z);
    DOMove(transform(), transform()->forward() * LIFT_STEP_OFF, LIFT_STEP_OFF_SECONDS).SetRelative().OnComplete([this] {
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
    const float exitZ = lift && lift->liftExit ? lift->liftExit->position().z : transform()->position().z;
    DORotate(transform(), Vec3(0.0f), LIFT_BOARD_SECONDS).OnComplete([this, exitZ] {
        DOMoveZ(transform(), exitZ, speed).SetSpeedBased().OnComplete([this] {
            if (myRB) myRB->SetKinematic(false);
            if (joyStick) joyStick->SetPaused(false);
            transform()->SetLocalScale(Vec3(1.0f));
            if (Player* p = Player::instance()) p->ShowAllPet();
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
    if (player->collectibleAmt >= player->maxCarryCapacity) {
        RefreshGuidance();
        return;
    }
    Vibrate(0);
    collectible->taken = true;
    collectible->StopLifeTime();
    player->collectibleAmt += 1;
    currentCollectibleCounter += 1;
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

void PlayerController::EarnMoney(Transform*, int, std::function<void()>, SubmissionCheckPoint*) {
    // Stub: the hand-off arrives with the checkpoints.
}

// ---------------------------------------------------------------- guidance

void PlayerController::ShowPath() {
    // Stub: the guidance path arrives with the checkpoints.
}

void PlayerController::HidePath() {
    // Stub: the guidance path arrives with the checkpoints.
}

void PlayerController::ShowToScienceDonate() {
    // Stub: the guidance path arrives with the checkpoints.
}

}  // namespace bf::game
