/*
 * Carries a navigation agent across off-mesh links by moving its transform in coroutines. Start
 * launches Traverse, an endless loop that looks once a frame for a link under the agent, picks a
 * crossing by area, waits for that crossing's routine and then completes the link. The parabola
 * and curve crossings share one routine and differ only in the height function they hand it. Since
 * the agent can vanish or leave the link during a wait, the routines check OnLink again after
 * resuming before they touch it.
 */
#include "game/helpers/AgentLinkMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshLink.h"

namespace bf::game {

void AgentLinkMover::Start() {
    StartCoroutine(Traverse());
}

OffMeshLinkMoveMethod AgentLinkMover::MoveMethodFor(int areaType) const {
    for (const LinkTraversalConfiguration& c : NavMeshLinkTraversalTypes)
        if (c.AreaType == areaType) return c.MoveMethod;
    return DefaultMoveMethod;
}

Vec3 AgentLinkMover::TargetOf(const NavMeshAgent* agent) {
    // With a base offset of 1 and a link ending at height 3, the pivot is sent to height 4.
    return agent->currentOffMeshLinkData().endPos + Vec3(0.0f, 1.0f, 0.0f) * agent->baseOffset;
}

bool AgentLinkMover::OnLink(NavMeshAgent* agent) const {
    // Compared, never dereferenced, until known alive: the agent may have been destroyed.
    return agent && agent == GetComponent<NavMeshAgent>() && agent->isOnOffMeshLink();
}

Routine AgentLinkMover::Traverse() {
    agent_ = GetComponent<NavMeshAgent>();
    if (!agent_) {
        Log::Error("{}: link mover without a navigation agent", gameObject()->name);
        co_return;
    }
    // Left on, the agent would cross links by itself and compete with the routines here for the
    // transform.
    agent_->autoTraverseOffMeshLink = false;
    while (true) {
        // With no agent left this stores null, OnLink then fails, and the loop idles until another
        // agent is added.
        if (agent_ != GetComponent<NavMeshAgent>()) {
            // The agent was removed: a later one on the object is taken over in its place.
            agent_ = GetComponent<NavMeshAgent>();
            if (agent_) agent_->autoTraverseOffMeshLink = false;
        }
        if (OnLink(agent_)) {
            OffMeshLinkData link = agent_->currentOffMeshLinkData();
            const Vec3 start = link.startPos;
            const Vec3 end = link.endPos;
            // The link's own area; the one recorded in the mesh once the link component is gone.
            const int area = link.owner ? link.owner->area : link.area;
            const Vec3 destination = agent_->destination();
            // Straight-line distances decide: a destination 3 units from the far end and 10 from
            // the near end plays the crossing. Equal distances do not.
            if (glm::distance(end, destination) < glm::distance(start, destination)) {
                const OffMeshLinkMoveMethod method = MoveMethodFor(area);
                // A 6 unit link at speed 3 takes 2 seconds. Zero speed gives 0, which MoveWithRise
                // treats as a single step.
                const float duration =
                    agent_->speed > 0.0f ? glm::distance(end, start) / agent_->speed : 0.0f;
                switch (method) {
                    case OffMeshLinkMoveMethod::Teleport:
                        OnLinkStart.Invoke(method);
                        OnLinkEnd.Invoke(method);
                        break;
                    case OffMeshLinkMoveMethod::NormalSpeed:
                        OnLinkStart.Invoke(method);
                        // The routine also returns normally when the crossing is cut short, so the
                        // end event still follows the start event.
                        co_await MoveAtNormalSpeed(agent_);
                        OnLinkEnd.Invoke(method);
                        break;
                    case OffMeshLinkMoveMethod::Parabola:
                        OnLinkStart.Invoke(method);
                        co_await MoveParabola(agent_, ParabolaHeight, duration);
                        OnLinkEnd.Invoke(method);
                        break;
                    case OffMeshLinkMoveMethod::Curve:
                        OnLinkStart.Invoke(method);
                        co_await MoveCurve(agent_, duration);
                        OnLinkEnd.Invoke(method);
                        break;
                    default:
                        break;
                }
            }
            // Serves played and skipped links alike; the check is repeated because the agent may
            // have gone during the wait.
            if (OnLink(agent_)) agent_->CompleteOffMeshLink();
        }
        co_await NextFrame();
    }
}

Routine AgentLinkMover::MoveAtNormalSpeed(NavMeshAgent* agent) {
    while (OnLink(agent)) {
        const Vec3 target = TargetOf(agent);
        Transform* t = agent->transform();
        const Vec3 pos = t->position();
        const Vec3 d = target - pos;
        // Within 0.00001 units counts as arrived, which also keeps the division by len below away
        // from zero.
        if (glm::dot(d, d) < 1e-10f) co_return;
        const float step = agent->speed * Time::deltaTime();
        const float len = glm::length(d);
        // A step of 0.2 with 0.15 left lands exactly on the target instead of overshooting and
        // swinging back.
        t->SetPosition(len <= step ? target : pos + d / len * step);
        co_await NextFrame();
    }
}

// The rise function is taken by value so that the coroutine keeps its own copy across frames.
Routine AgentLinkMover::MoveWithRise(NavMeshAgent* agent, float duration, std::function<float(float)> rise) {
    if (!OnLink(agent)) co_return;
    const Vec3 from = agent->transform()->position();
    float t = 0.0f;
    // With a quarter added each frame, positions are set for 0, 0.25, 0.5 and 0.75; the last
    // stretch is left to CompleteOffMeshLink in Traverse.
    while (t < 1.0f && OnLink(agent)) {
        const Vec3 target = TargetOf(agent);
        const float along = std::clamp(t, 0.0f, 1.0f);
        agent->transform()->SetPosition(from + (target - from) * along + Vec3(0.0f, rise(t), 0.0f));
        // A zero-length crossing (or a standing agent) takes a single frame.
        t += duration > 0.0f ? Time::deltaTime() / duration : 1.0f;
        co_await NextFrame();
    }
}

Routine AgentLinkMover::MoveParabola(NavMeshAgent* agent, float height, float duration) {
    // At height 8 the rise is 1.5 at a quarter of the way, 2 at the middle and 0 at both ends.
    return MoveWithRise(agent, duration, [height](float t) { return height * (t - t * t); });
}

Routine AgentLinkMover::MoveCurve(NavMeshAgent* agent, float duration) {
    return MoveWithRise(agent, duration, [this](float t) { return Curve.Evaluate(t); });
}

}  // namespace bf::game
