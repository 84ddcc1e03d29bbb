#include "game/helpers/AINavMesh.h"

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/checkpoints/DNAShooter.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/collectibles/FossilCollectible.h"
#include "game/core/Const.h"
#include "game/core/Util.h"
#include "game/dig/Dirt.h"
#include "game/dig/DirtArea.h"
#include "game/dig/DirtLevel.h"
#include "game/dig/Ladder.h"
#include "game/dig/LadderTrigger.h"
#include "game/dig/Level.h"
#include "game/dig/Lift.h"
#include "game/dig/LiftCarrier.h"
#include "game/dig/LiftTrigger.h"
#include "game/dig/Portal.h"
#include "game/player/Player.h"

namespace bf::game {

namespace {
Transform* Of(Component* c) {
    return c ? c->transform() : nullptr;
}
Transform* Of(GameObject* go) {
    return go ? go->transform() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- set-up

void AINavMesh::Initialize(Level* level) {
    myLevelRef = level;
    DirtArea* pit = level ? level->dirtArea : nullptr;
    ladderRef = pit ? pit->ladder : nullptr;
    liftRef = pit ? pit->lift : nullptr;
    agentComponent = GetComponent<NavMeshAgent>();
    aiRB = GetComponent<Rigidbody>();
    if (aiRB) aiRB->SetMaxDepenetrationVelocity(0.1f);
    if (!agentComponent)
        Log::Error("{}: a helper without a navigation agent stays where it is", gameObject()->name);
    // The portal is only a way out: a new helper always goes down by the lift or the ladder.
    if (pit && pit->isLiftOn)
        GoToLift(true);
    else
        GoToLadder(true);
}

void AINavMesh::SetMyData(const AIData& data, int botIndex) {
    myData = data;
    myShopIndex = botIndex;
    collectibleCap = myData.GetCollectibleCap(botIndex);
    mySpeed = myData.GetSpeed(botIndex);
    if (agentComponent) agentComponent->speed = mySpeed;
}

void AINavMesh::OnHelperUIChange(bool goToMonument) {
    submitMoney = !goToMonument;
}

std::string AINavMesh::GetMyName() const {
    const auto& names = myData.baseData.nameList;
    if (myShopIndex < 0 || myShopIndex >= static_cast<int>(names.size())) return {};
    return names[static_cast<size_t>(myShopIndex)];
}

std::string AINavMesh::Who() const {
    const int site = myLevelRef ? myLevelRef->levelIndex() : -1;
    const std::string name = GetMyName();
    return fmt::format("helper {} (site {}, slot {})", name.empty() ? gameObject()->name : name, site,
                       myShopIndex);
}

// ---------------------------------------------------------------- small pieces

bool AINavMesh::Arrived() const {
    return !agentComponent || agentComponent->remainingDistance() <= ARRIVED_DISTANCE;
}

void AINavMesh::SetTarget(Transform* target) {
    if (agentComponent && target && agentComponent->isActiveAndEnabled())
        agentComponent->SetDestination(target->position());
}

void AINavMesh::EnableAgent(bool state) {
    if (agentComponent) agentComponent->SetEnabled(state);
    // While the agent held it, a loose body kept falling in the physics' eyes without ever
    // landing; let go with that speed it would sink into the ground.
    if (!state) StopBody();
}

void AINavMesh::SetKinematic(bool state) {
    if (aiRB) aiRB->SetKinematic(state);
}

void AINavMesh::SetGravity(bool state) {
    if (aiRB) aiRB->SetUseGravity(state);
}

void AINavMesh::StopBody() {
    if (aiRB && !aiRB->isKinematic()) aiRB->SetVelocity(Vec3(0.0f));
}

void AINavMesh::SetAnimation(const std::string& trigger) {
    if (trigger == prevAnimString && trigger != Const::ANIMATE_CLIMB) return;
    if (aiAnimator && !prevAnimString.empty()) aiAnimator->ResetTrigger(prevAnimString);
    prevAnimString = trigger;
    if (aiAnimator) aiAnimator->SetTrigger(trigger);
}

void AINavMesh::SettleOnPitFloor() {
    // Down in the pit the helper walks on the floor under the active layer; standing on top of
    // a block (or level with the rim, in an untouched pit) it could be nearer the surface's
    // walkable edge than that floor, so it is put on the floor right under it.
    DirtArea* pit = myLevelRef ? myLevelRef->dirtArea : nullptr;
    if (!agentComponent || !pit || !pit->navMesh || !agentComponent->isActiveAndEnabled()) return;
    const Vec3 at = transform()->position();
    agentComponent->Warp(Vec3(at.x, pit->navMesh->transform()->position().y, at.z));
}

void AINavMesh::ReleaseCarrier() {
    if (!liftCarrierAssigned) return;
    Tweens::Kill(liftCarrierAssigned->transform());
    liftCarrierAssigned->SetActive(false);
    liftCarrierAssigned = nullptr;
}

// ---------------------------------------------------------------- the frame

void AINavMesh::Update() {
    // While the agent walks a loose body it owns the body's place; what the physics gave the
    // body as its own speed (pushes out of the blocks it walks into, the fall it never lands)
    // would pile up frame after frame and throw it about.
    if (aiRB && !aiRB->isKinematic() && agentComponent && agentComponent->isActiveAndEnabled()) {
        aiRB->SetVelocity(Vec3(0.0f));
        aiRB->SetAngularVelocity(Vec3(0.0f));
    }
    // 1. The walk to a ladder end.
    if (walkingToLadder) {
        if (goingDown && Arrived()) {
            walkingToLadder = false;
            SetKinematic(false);
            GoDownLadder();
        }
        if (goingUp && Arrived() && walkingToLadder) {
            walkingToLadder = false;
            SetKinematic(false);
            GoUpLadder();
        }
    }
    // 2. On the rungs the climb clip is asked for every frame.
    if (climbingLadder) SetAnimation(Const::ANIMATE_CLIMB);
    // 3. The walk to a lift end.
    if (walkingLift) {
        if (liftDown && Arrived()) {
            walkingLift = false;
            SetKinematic(false);
            GoDownLift();
        }
        if (liftUp && Arrived() && walkingLift) {
            walkingLift = false;
            SetKinematic(false);
            GoUpLift();
        }
    }
    // At the lift, waiting for a free platform: asked again every frame, wherever the crowd
    // has pushed the helper meanwhile.
    if (waitingForLift_) {
        liftWait_ += Time::deltaTime();
        if (liftDown)
            GoDownLift();
        else
            GoUpLift();
    }
    // 4. Digging: a full bag leaves the pit at once, even in the middle of a walk to a block.
    if (digging) {
        if (BagFull()) {
            digging = false;
            LeavePit();
            return;
        }
        if (Arrived()) {
            if (agentComponent && agentComponent->isActiveAndEnabled())
                agentComponent->SetVelocity(Vec3(0.0f));
            SetPos();
        } else {
            WatchForHold();
        }
    }
    // 5. At the portal.
    if (walkingToPortal && Arrived()) {
        walkingToPortal = false;
        EnableAgent(false);
        DirtArea* pit = myLevelRef ? myLevelRef->dirtArea : nullptr;
        EarnMoney(pit ? pit->dirtAreaPortal : nullptr, nullptr);
    }
    // 6. and 7. One bone handed in per tick.
    if (unloadingMoney) {
        currentTime += Time::deltaTime();
        if (currentTime >= UNLOAD_TIME) {
            // The station's callback is read before the tick: the tick that ends the hand-in
            // also calls it.
            std::function<void()> callBack = earnMoneyCallBack;
            UnloadMoney(unloadTarget);
            if (callBack) callBack();
            currentTime = 0;
        }
    }
    if (unloadingMonument) {
        currentTime += Time::deltaTime();
        if (currentTime >= UNLOAD_TIME) {
            UnloadMonument(unloadTarget);
            currentTime = 0;
        }
    }
    // 8. The walk to the delivery point.
    if (submittingBones) {
        if (!agentComponent || !agentComponent->isOnNavMesh()) {
            Log::Info("{} lost its way to the delivery point and is replaced", Who());
            submittingBones = false;
            EmptyBagToPool();
            if (myLevelRef) myLevelRef->SpawnAI(myShopIndex);
            gameObject()->SetActive(false);
            return;
        }
        if (Arrived()) {
            submittingBones = false;
            EnableAgent(false);
            SetAnimation(Const::ANIMATE_IDLE);
        }
    }
}

// ---------------------------------------------------------------- digging

void AINavMesh::WatchForHold() {
    // A block touched before its layer became the active one is never touched anew while the
    // touch lasts, so it neither breaks nor lets the helper by. A helper held on one spot for a
    // while lets go of everything it touches for one step (every touch then starts again, and
    // the active layer's blocks break) and picks another block.
    Collider* body = GetComponent<Collider>();
    if (retouch_) {
        retouch_ = false;
        if (body) body->SetEnabled(true);
        return;
    }
    // Looked at over a whole second: a body pushed back every step may still twitch.
    heldFor_ += Time::deltaTime();
    if (heldFor_ < HOLD_SECONDS) return;
    const Vec3 at = transform()->position();
    const bool held = glm::distance(at, holdAt_) < HOLD_DISTANCE;
    holdAt_ = at;
    heldFor_ = 0;
    if (!held) return;
    Log::Info("{} was held up in the pit; it touches its blocks again and picks another", Who());
    if (body) {
        body->SetEnabled(false);
        retouch_ = true;
    }
    SetPos();
}

void AINavMesh::SetPos() {
    if (BagFull()) return;
    activeDirt.clear();
    digging = true;
    DirtArea* pit = myLevelRef ? myLevelRef->dirtArea : nullptr;
    DirtLevel* layer = pit ? pit->currentActiveDirtLevel : nullptr;
    if (layer)
        for (Dirt* d : layer->spawnedDirt)
            if (d && d->gameObject()->activeInHierarchy()) activeDirt.push_back(d);
    if (activeDirt.empty()) {
        // Tried again on every frame the helper counts as arrived, until the layer has blocks.
        if (!loggedNoBlock_) Log::Info("{} finds no block to dig and waits for the next layer", Who());
        loggedNoBlock_ = true;
        return;
    }
    loggedNoBlock_ = false;
    Dirt* pick =
        activeDirt[static_cast<size_t>(Random::Global().Range(0, static_cast<int>(activeDirt.size())))];
    SetTarget(pick->transform());
}

void AINavMesh::OnCollect(FossilCollectible* collectible) {
    if (!collectible || BagFull()) return;
    collectible->taken = true;
    currentCollectibleCounter += 1;
    collectible->DoFly(bagPos, currentBagYOffSet, false);
    currentBagYOffSet += collectible->myDiamater;
    collected.push_back(collectible);
}

void AINavMesh::LeavePit() {
    DirtArea* pit = myLevelRef ? myLevelRef->dirtArea : nullptr;
    if (pit && pit->isPortalOn) {
        Log::Info("{} has a full bag of {} and walks to the portal", Who(), currentCollectibleCounter);
        GoPortal();
    } else if (pit && pit->isLiftOn) {
        Log::Info("{} has a full bag of {} and walks to the lift", Who(), currentCollectibleCounter);
        GoToLift(false);
    } else {
        Log::Info("{} has a full bag of {} and walks to the ladder", Who(), currentCollectibleCounter);
        GoToLadder(false);
    }
}

void AINavMesh::OnReachDirt() {
    if (goingDown) {
        climbStepTween_.Kill();
        goDownLadderTween.Kill();
        if (aiRB) aiRB->SetCollisionDetectionMode(CollisionDetectionMode::Discrete);
        climbingLadder = false;
        SetAnimation(Const::ANIMATE_RUN);
        SetGravity(true);
        EnableAgent(true);
        SettleOnPitFloor();
        goingDown = goingUp = false;
        Log::Info("{} climbed down the ladder and digs", Who());
        SetPos();
    }
    if (liftDown) {
        goDownLiftTween.Kill();
        SetAnimation(Const::ANIMATE_RUN);
        ReleaseCarrier();
        SetGravity(true);
        EnableAgent(true);
        SettleOnPitFloor();
        liftUp = liftDown = false;
        Log::Info("{} rode the lift down and digs", Who());
        SetPos();
    }
    StopBody();
}

// ---------------------------------------------------------------- the ladder

void AINavMesh::GoToLadder(bool down) {
    SetAnimation(Const::ANIMATE_RUN);
    Transform* target = nullptr;
    if (down)
        target = myLevelRef ? myLevelRef->aiLadderPos : nullptr;
    else
        target = ladderRef ? Of(ladderRef->downTrigger) : nullptr;
    SetTarget(target);
    goingDown = down;
    goingUp = !down;
    walkingToLadder = true;
}

void AINavMesh::GoDownLadder() {
    Transform* bottom = ladderRef ? Of(ladderRef->downTrigger) : nullptr;
    if (!bottom) {
        Log::Error("{}: the pit has no ladder to climb down", Who());
        return;
    }
    EnableAgent(false);
    const Vec3 at = transform()->position();
    const Vec3 b = bottom->position();
    DirtArea* pit = myLevelRef ? myLevelRef->dirtArea : nullptr;
    // While the ladder is not up (an untouched pit) the climb starts level with the helper.
    const bool ladderShown = pit && pit->ladderItems && pit->ladderItems->activeInHierarchy();
    const Vec3 start(b.x, ladderShown ? at.y - 1.0f : at.y, b.z + LADDER_BOTTOM_REACH * bottom->forward().z);
    SetGravity(false);
    StopBody();
    SetAnimation(Const::ANIMATE_CLIMB);
    DORotate(transform(), ladderRef->transform()->forward(), LADDER_TURN_SECONDS);
    climbingLadder = true;
    goingDown = true;
    Log::Info("{} climbs down the ladder", Who());
    const float bottomY = b.y;
    climbStepTween_ = DOMove(transform(), start, LADDER_STEP_SECONDS).OnComplete([this, start, bottomY] {
        if (!goingDown) return;
        transform()->SetPosition(start);
        transform()->SetRotation(Math::Identity());
        // The climb ends where the helper touches a block. Reaching the ladder's foot without
        // one (the block under the ladder is already dug) ends it there too: the helper drops
        // onto the floor below rather than hang on the rungs for good.
        goDownLadderTween = DOMoveY(transform(), bottomY, mySpeed).SetSpeedBased().OnComplete([this] {
            if (!goingDown) return;
            Log::Info("{} reached the foot of the ladder over a dug block", Who());
            OnReachDirt();
        });
    });
}

void AINavMesh::GoUpLadder() {
    Transform* bottom = ladderRef ? Of(ladderRef->downTrigger) : nullptr;
    Transform* top = ladderRef ? Of(ladderRef->topOfLadder) : nullptr;
    if (!bottom || !top) {
        Log::Error("{}: the pit has no ladder to climb up", Who());
        return;
    }
    SetGravity(false);
    EnableAgent(false);
    StopBody();
    const Vec3 t = top->position();
    const Vec3 start(t.x, bottom->position().y + 1.0f, t.z - LADDER_TOP_REACH * top->forward().z);
    SetAnimation(Const::ANIMATE_CLIMB);
    DORotate(transform(), ladderRef->transform()->forward(), LADDER_TURN_SECONDS);
    climbingLadder = true;
    Log::Info("{} climbs up the ladder with {} bones", Who(), currentCollectibleCounter);
    const float topY = t.y;
    climbStepTween_ = DOMove(transform(), start, LADDER_STEP_SECONDS).OnComplete([this, start, topY] {
        if (!goingUp || hitTop) return;
        transform()->SetPosition(start);
        transform()->SetRotation(Math::Identity());
        goUpLadderTween = DOMoveY(transform(), topY, mySpeed).SetSpeedBased();
    });
}

void AINavMesh::OnReachTopLadder() {
    if (!goingUp) return;
    goUpLadderTween.Kill();
    if (hitTop) return;
    // Near the top of a shallow pit the top is reached while still stepping onto the rungs.
    climbStepTween_.Kill();
    hitTop = true;
    climbingLadder = false;
    DOMove(transform(), Vec3(0.0f, 1.0f, 2.0f), TOP_EXIT_SECONDS).SetRelative().OnComplete([this] {
        SetAnimation(Const::ANIMATE_RUN);
        hitTop = false;
        SetGravity(true);
        SetKinematic(true);
        EnableAgent(true);
        goingDown = goingUp = false;
        Log::Info("{} climbed out of the pit by the ladder", Who());
        ChooseDelivery();
    });
}

// ---------------------------------------------------------------- the lift

void AINavMesh::GoToLift(bool down) {
    SetAnimation(Const::ANIMATE_RUN);
    Transform* target = nullptr;
    if (down)
        target = myLevelRef ? myLevelRef->aiLiftPos : nullptr;
    else
        target = liftRef ? Of(liftRef->bottomLiftTrigger) : nullptr;
    SetTarget(target);
    liftDown = down;
    liftUp = !down;
    walkingLift = true;
    liftWait_ = 0;
    waitingForLift_ = false;
}

// Takes a free platform of the lift; with none free the helper waits at the lift (Update asks
// again every frame) and after LIFT_WAIT_SECONDS rides without one. False while it waits.
bool AINavMesh::ClaimLiftPlatform(const char* direction) {
    liftCarrierAssigned = liftRef->GetUnusedPlatform();
    if (!liftCarrierAssigned) {
        if (liftWait_ < LIFT_WAIT_SECONDS) {
            if (!waitingForLift_) Log::Info("{} waits for a free lift platform", Who());
            waitingForLift_ = true;
            return false;
        }
        Log::Info("{} rides the lift {} without a platform", Who(), direction);
    }
    waitingForLift_ = false;
    return true;
}

void AINavMesh::GoDownLift() {
    if (!liftRef || !liftRef->bottomLiftTrigger) {
        Log::Error("{}: the pit has no lift to ride down", Who());
        return;
    }
    if (!ClaimLiftPlatform("down")) return;
    EnableAgent(false);
    StopBody();
    SetGravity(false);
    DORotate(transform(), 180.0f * liftRef->transform()->up(), LIFT_TURN_SECONDS);
    if (aiRB) aiRB->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    const Vec3 l = liftRef->transform()->position();
    const Vec3 p(l.x, transform()->position().y, l.z);
    if (liftCarrierAssigned) liftCarrierAssigned->transform()->SetPosition(p + Vec3(0.0f, -1.0f, 0.0f));
    Log::Info("{} rides the lift down", Who());
    DOMove(transform(), p, mySpeed).SetSpeedBased().OnComplete([this] {
        SetAnimation(Const::ANIMATE_IDLE);
        StopBody();
        StartCoroutine(Util::QuickIEnumerator(LIFT_DOWN_DELAY, nullptr, [this] {
            if (!liftDown || !liftRef || !liftRef->bottomLiftTrigger) return;
            const float y = liftRef->bottomLiftTrigger->transform()->position().y;
            if (liftCarrierAssigned) DOMoveY(liftCarrierAssigned->transform(), y, LIFT_DOWN_PLATFORM_SECONDS);
            goDownLiftTween = DOMoveY(transform(), y, LIFT_DOWN_SECONDS).OnComplete([this] {
                ReleaseCarrier();
                if (aiRB) aiRB->SetCollisionDetectionMode(CollisionDetectionMode::Discrete);
                SetGravity(true);
                EnableAgent(true);
                SettleOnPitFloor();
                liftUp = liftDown = false;
                // The ride ended without touching a block (the layer under the lift is dug
                // out): the helper picks a block here rather than wait for a touch.
                Log::Info("{} rode the lift to the pit floor and digs", Who());
                SetAnimation(Const::ANIMATE_RUN);
                SetPos();
            });
        }));
    });
}

void AINavMesh::GoUpLift() {
    if (!liftRef || !liftRef->topOfLift) {
        Log::Error("{}: the pit has no lift to ride up", Who());
        return;
    }
    if (!ClaimLiftPlatform("up")) return;
    EnableAgent(false);
    SetGravity(false);
    const Vec3 ladderUp = ladderRef ? ladderRef->transform()->up() : Vec3(0.0f, 1.0f, 0.0f);
    DORotate(transform(), 180.0f * ladderUp, LIFT_TURN_SECONDS);
    const Vec3 l = liftRef->transform()->position();
    const Vec3 p(l.x, transform()->position().y, l.z);
    if (liftCarrierAssigned) liftCarrierAssigned->transform()->SetPosition(p + Vec3(0.0f, -1.0f, 0.0f));
    Log::Info("{} rides the lift up with {} bones", Who(), currentCollectibleCounter);
    DOMove(transform(), p, LIFT_BOARD_UP_SECONDS).OnComplete([this, ladderUp] {
        SetAnimation(Const::ANIMATE_IDLE);
        if (hitTop) return;
        const float y = liftRef->topOfLift->position().y;
        if (liftCarrierAssigned)
            DOMoveY(liftCarrierAssigned->transform(), y, LIFT_UP_SECONDS)
                .SetDelay(LIFT_UP_DELAY)
                .SetEase(Ease::OutExpo);
        goUpLiftTween = DOMoveY(transform(), y + 1.0f, LIFT_UP_SECONDS)
                            .SetDelay(LIFT_UP_DELAY)
                            .SetEase(Ease::OutExpo)
                            .OnComplete([this, ladderUp] {
                                ReleaseCarrier();
                                DORotate(transform(), ladderUp, LIFT_TURN_SECONDS).OnComplete([this] {
                                    DOMove(transform(), 2.0f * transform()->forward(), LIFT_STEP_OFF_SECONDS)
                                        .SetRelative()
                                        .OnComplete([this] {
                                            StopBody();
                                            SetGravity(true);
                                            // On the surface, as after a climb: held by its
                                            // agent alone, so no ledge or bone holds it up.
                                            SetKinematic(true);
                                            EnableAgent(true);
                                            liftUp = liftDown = false;
                                            Log::Info("{} climbed out of the pit by the lift", Who());
                                            ChooseDelivery();
                                        });
                                });
                            });
    });
}

// ---------------------------------------------------------------- the portal

void AINavMesh::GoPortal() {
    DirtArea* pit = myLevelRef ? myLevelRef->dirtArea : nullptr;
    walkingToPortal = true;
    SetTarget(pit ? Of(pit->dirtAreaPortal) : nullptr);
}

// ---------------------------------------------------------------- delivering

void AINavMesh::ChooseDelivery() {
    SubmissionCheckPoint* lab = myLevelRef ? myLevelRef->GetMonumentCheckPoint() : nullptr;
    if (submitMoney || (lab && lab->monumentFinished))
        GoSubmitMoney();
    else
        GoToMonument();
}

Routine AINavMesh::WalkToDelivery(Transform* point, const char* where) {
    SetAnimation(Const::ANIMATE_RUN);
    SetTarget(point);
    Log::Info("{} walks to the {} with {} bones", Who(), where, currentCollectibleCounter);
    // One frame for the path before the arrival test.
    co_await WaitSeconds(Time::deltaTime());
    submittingBones = true;
}

void AINavMesh::GoSubmitMoney() {
    StartCoroutine(WalkToDelivery(myLevelRef ? myLevelRef->aiMoneyPos : nullptr, "station"));
}

void AINavMesh::GoToMonument() {
    StartCoroutine(WalkToDelivery(myLevelRef ? myLevelRef->aiMonumentPos : nullptr, "science lab"));
}

void AINavMesh::EarnMoney(Transform* target, int perBoneGold, std::function<void()> callBack) {
    if (currentCollectibleCounter <= 0) return;
    currentTime = 0;
    unloadingMoney = true;
    unloadTarget = target;
    earnMoneyCallBack = std::move(callBack);
    perBone = perBoneGold;
    handedIn_ = 0;
}

void AINavMesh::EarnMoney(Portal* portal, std::function<void()> callBack) {
    if (!portal || currentCollectibleCounter <= 0) {
        // Nothing to hand in here: straight back to work rather than stand at the portal.
        EnableAgent(true);
        GoBackToWork();
        return;
    }
    EarnMoney(portal->flyTarget, portal->moneyEarnPerBone, std::move(callBack));
}

void AINavMesh::PayMonument(SubmissionCheckPoint* monument, std::function<void()> callBack) {
    if (currentCollectibleCounter <= 0 || !monument) return;
    unloadingMonument = true;
    currentTime = 0;
    unloadTarget = monument->scienceLabBoneTransformTarget;
    earnMoneyCallBack = std::move(callBack);
    targetMonument = monument;
    handedIn_ = 0;
}

FossilCollectible* AINavMesh::TakeTopBone() {
    FossilCollectible* bone = collected.back();
    collected.pop_back();
    currentCollectibleCounter -= 1;
    if (bone) currentBagYOffSet -= bone->myDiamater;
    return bone;
}

void AINavMesh::GoBackToWork() {
    // The hand-in is over: the walk to the delivery point is too, even when the bag emptied
    // before the helper reached it (it would otherwise count as lost on the next ladder).
    submittingBones = false;
    completedHandIns += 1;
    DirtArea* pit = myLevelRef ? myLevelRef->dirtArea : nullptr;
    if (pit && pit->isPortalOn)
        SetPos();
    else if (pit && pit->isLiftOn)
        GoToLift(true);
    else
        GoToLadder(true);
}

void AINavMesh::UnloadMoney(Transform* target) {
    if (currentCollectibleCounter <= 0 || collected.empty()) {
        unloadingMoney = false;
        EnableAgent(true);
        Log::Info("{} handed in {} bones for {} gold each; {} gold in the purse", Who(), handedIn_, perBone,
                  Player::instance() ? Player::instance()->Gold() : 0);
        GoBackToWork();
        return;
    }
    FossilCollectible* bone = TakeTopBone();
    handedIn_ += 1;
    if (Player* player = Player::instance()) player->AddGold(perBone, false, false);
    if (!bone) return;
    bone->DoFly(target, 0, true, [bone] {
        if (Player* p = Player::instance()) p->UpdatePlayerGoldUI();
        if (CollectibleManager* pools = CollectibleManager::instance()) pools->PoolFossilCollectible(bone);
    });
}

void AINavMesh::UnloadMonument(Transform* target) {
    if (currentCollectibleCounter <= 0 || collected.empty()) {
        unloadingMonument = false;
        EnableAgent(true);
        Log::Info("{} donated {} bones to the science lab", Who(), handedIn_);
        GoBackToWork();
        return;
    }
    FossilCollectible* bone = TakeTopBone();
    handedIn_ += 1;
    SubmissionCheckPoint* lab = targetMonument;
    if (lab) {
        lab->GainMonumentFee(1, true);
        lab->BuildMonument();
    }
    if (!bone) return;
    bone->DoJump(target, [bone, lab] {
        if (lab && lab->dnaShooter) lab->dnaShooter->ShootDNA();
        if (CollectibleManager* pools = CollectibleManager::instance()) pools->PoolFossilCollectible(bone);
    });
}

void AINavMesh::EmptyBagToPool() {
    CollectibleManager* pools = CollectibleManager::instance();
    for (FossilCollectible* bone : collected)
        if (bone && pools) pools->PoolFossilCollectible(bone);
    collected.clear();
    currentCollectibleCounter = 0;
    currentBagYOffSet = 0;
}

}  // namespace bf::game
