#include "game/pets/Pet.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "game/core/Const.h"
#include "game/dig/LevelManager.h"

namespace bf::game {

namespace {
float FlatDistance(const Vec3& a, const Vec3& b) {
    Vec3 d = a - b;
    d.y = 0;
    return std::sqrt(glm::dot(d, d));
}
}  // namespace

void Pet::Initialize(Transform* target) {
    followTarget = target;
    follow = true;
}

void Pet::OnEnable() {
    walking_ = false;
    if (animator) animator->SetTrigger(Const::ANIMATE_IDLE);
}

void Pet::Update() {
    if (follow && followTarget && !followTarget->gameObject()->destroyed()) {
        const Vec3 target = followTarget->position();
        const Vec3 here = transform()->position();
        if (FlatDistance(here, target) > CATCH_UP_DISTANCE || std::abs(here.y - target.y) > CATCH_UP_DISTANCE)
            CatchUp(target);
        else if (agentComponent && agentComponent->enabled()) {
            if (!agentComponent->isOnNavMesh()) BackOnGround(target);
            if (agentComponent->isOnNavMesh()) {
                waitingForGround_ = false;
                Walk(target);
            }
        }
        lastTarget_ = target;
        hasLastTarget_ = true;
    }
    Animate();
    LogSite();
}

// Keeps pace: as fast as the target moves, a little faster while farther than the stopping
// distance, never faster than the agent's own top speed. A follower matching its target's pace
// walks on smoothly instead of running up, stopping and starting again.
void Pet::Walk(const Vec3& target) {
    if (topSpeed_ <= 0) topSpeed_ = agentComponent->speed;
    const float dt = Time::deltaTime();
    const float targetSpeed = hasLastTarget_ && dt > 0 ? FlatDistance(target, lastTarget_) / dt : 0.0f;
    const float gap = FlatDistance(transform()->position(), target) - agentComponent->stoppingDistance;
    agentComponent->speed = std::clamp(targetSpeed + PACE_GAIN * gap, MIN_PACE, topSpeed_);
    agentComponent->SetDestination(target);
}

Vec3 Pet::BehindTarget(const Vec3& target) const {
    Vec3 back = followTarget->forward();
    back.y = 0;
    const float len = std::sqrt(glm::dot(back, back));
    back = len > 1e-4f ? back / len : Vec3(0, 0, 1);
    return target - back * CATCH_UP_GAP;
}

void Pet::CatchUp(const Vec3& target) {
    const Vec3 at = BehindTarget(target);
    Log::Info("pet {} catches up with what it follows at ({:.1f}, {:.1f}, {:.1f})", petName, at.x, at.y,
              at.z);
    if (!PutDown(at)) transform()->SetPosition(at);
    if (agentComponent && agentComponent->isOnNavMesh()) agentComponent->SetDestination(target);
}

// Off the ground (shown where the character hangs on the ladder, or the floor under it was
// baked a layer lower) a follower neither stands frozen in the air nor walks: it goes back onto
// the ground nearest the place behind what it follows, and waits for ground there if none is near.
void Pet::BackOnGround(const Vec3& target) {
    if (PutDown(BehindTarget(target))) {
        const Vec3 here = transform()->position();
        Log::Info("pet {} is back on the ground at ({:.1f}, {:.1f}, {:.1f})", petName, here.x, here.y,
                  here.z);
        waitingForGround_ = false;
    } else if (!waitingForGround_) {
        waitingForGround_ = true;
        Log::Info("pet {} finds no ground within {:.0f} of what it follows and waits", petName, GROUND_REACH);
    }
}

bool Pet::PutDown(const Vec3& spot) {
    if (!agentComponent || !agentComponent->isActiveAndEnabled()) return false;
    Navigation* nav = gameObject()->world()->TryGet<Navigation>();
    NavMeshHit hit;
    if (!nav || !nav->SamplePosition(spot - Vec3(0.0f, agentComponent->baseOffset, 0.0f), GROUND_REACH, hit))
        return false;
    return agentComponent->Warp(hit.position + Vec3(0.0f, agentComponent->baseOffset, 0.0f));
}

void Pet::Animate() {
    if (!animator) return;
    const Vec3 v = agentComponent && agentComponent->enabled() ? agentComponent->velocity() : Vec3(0.0f);
    const bool moving = std::sqrt(v.x * v.x + v.z * v.z) > WALK_SPEED;
    // A moment's slowing down does not count as stopping.
    slowFor_ = moving ? 0.0f : slowFor_ + Time::deltaTime();
    const bool walking = moving || (walking_ && slowFor_ < REST_AFTER_SECONDS);
    if (walking == walking_) return;
    walking_ = walking;
    if (!walking && followTarget) {
        const Vec3 here = transform()->position();
        Log::Info("pet {} rests at ({:.1f}, {:.1f}, {:.1f}), {:.1f} from what it follows", petName, here.x,
                  here.y, here.z, FlatDistance(here, followTarget->position()));
    }
    animator->ResetTrigger(walking ? Const::ANIMATE_IDLE : Const::ANIMATE_RUN);
    animator->SetTrigger(walking ? Const::ANIMATE_RUN : Const::ANIMATE_IDLE);
}

// A line in the log whenever the follower comes onto another dig site, with how far it is from
// what it follows: a headless run shows the chain keeping up.
void Pet::LogSite() {
    LevelManager* lm = LevelManager::instance();
    if (!lm || lm->levelBetweenOffset <= 0) return;
    const Vec3 here = transform()->position();
    const int site = static_cast<int>(std::floor(here.x / lm->levelBetweenOffset + 0.5f));
    if (site == lastSite_) return;
    const bool first = lastSite_ < 0;
    lastSite_ = site;
    if (first) return;
    const float gap = followTarget ? FlatDistance(here, followTarget->position()) : 0.0f;
    Log::Info("pet {} came onto site {} at ({:.1f}, {:.1f}, {:.1f}), {:.1f} from what it follows", petName,
              site, here.x, here.y, here.z, gap);
}

}  // namespace bf::game
