#include "game/pets/Pet.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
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
        else if (agentComponent && agentComponent->enabled())
            agentComponent->SetDestination(target);
    }
    Animate();
    LogSite();
}

void Pet::CatchUp(const Vec3& target) {
    Vec3 back = followTarget->forward();
    back.y = 0;
    const float len = std::sqrt(glm::dot(back, back));
    back = len > 1e-4f ? back / len : Vec3(0, 0, 1);
    const Vec3 at = target - back * CATCH_UP_GAP;
    if (!agentComponent || !agentComponent->enabled() || !agentComponent->Warp(at))
        transform()->SetPosition(at);
    if (agentComponent && agentComponent->enabled()) agentComponent->SetDestination(target);
}

void Pet::Animate() {
    if (!animator) return;
    const Vec3 v = agentComponent && agentComponent->enabled() ? agentComponent->velocity() : Vec3(0.0f);
    const bool walking = std::sqrt(v.x * v.x + v.z * v.z) > WALK_SPEED;
    if (walking == walking_) return;
    walking_ = walking;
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
