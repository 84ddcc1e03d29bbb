/*
 * Forwards an agent's requests to its world's Navigation and answers queries from fields which
 * that class, a friend, can write directly. Enabling hands the agent over and disabling takes it
 * out. The forwarded calls go through nav(), which gives null for an unregistered agent, so they
 * turn into no-ops or neutral results.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"

namespace bf {

Navigation* NavMeshAgent::nav() const {
    return registered_ ? gameObject()->world()->TryGet<Navigation>() : nullptr;
}

void NavMeshAgent::OnEnable() {
    gameObject()->world()->Get<Navigation>().AddAgent(this);
}

void NavMeshAgent::OnDisable() {
    // Asks the world directly rather than through nav(), so the removal does not depend on
    // registered_.
    if (Navigation* n = gameObject()->world()->TryGet<Navigation>()) n->RemoveAgent(this);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    Navigation* n = nav();
    if (!n) {
        Log::Warning("navigation agent '{}' is disabled: its destination is ignored", gameObject()->name);
        return false;
    }
    return n->SetDestination(this, target);
}

Vec3 NavMeshAgent::destination() const {
    return destination_;
}
float NavMeshAgent::remainingDistance() const {
    // Read only with a path, so a length left from an earlier one does not show.
    return hasPath_ ? remaining_ : 0.0f;
}
bool NavMeshAgent::hasPath() const {
    return hasPath_;
}
NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return hasPath_ ? status_ : NavMeshPathStatus::Invalid;
}

bool NavMeshAgent::pathPending() const {
    Navigation* n = nav();
    return n && n->AgentPathPending(this);
}

void NavMeshAgent::ResetPath() {
    if (Navigation* n = nav()) n->ResetPath(this);
}

Vec3 NavMeshAgent::velocity() const {
    Navigation* n = nav();
    return n ? n->AgentVelocity(this) : Vec3(0.0f);
}

void NavMeshAgent::SetVelocity(const Vec3& v) {
    if (Navigation* n = nav()) n->SetAgentVelocity(this, v);
}

bool NavMeshAgent::Warp(const Vec3& position) {
    Navigation* n = nav();
    return n && n->Warp(this, position);
}

bool NavMeshAgent::isOnNavMesh() const {
    return registered_ && crowdIndex_ >= 0;
}

bool NavMeshAgent::isOnOffMeshLink() const {
    return isOnNavMesh() && (linkPhase_ == LinkPhase::Waiting || linkPhase_ == LinkPhase::Crossing);
}

OffMeshLinkData NavMeshAgent::currentOffMeshLinkData() const {
    if (!isOnOffMeshLink()) return OffMeshLinkData{};
    OffMeshLinkData d = link_;
    Navigation* n = nav();
    // The owner is looked up by id on each call, so link_ need not keep a pointer that could
    // outlive the link.
    d.owner = n ? n->FindLink(linkId_) : nullptr;
    return d;
}

void NavMeshAgent::CompleteOffMeshLink() {
    if (Navigation* n = nav()) n->CompleteOffMeshLink(this);
}

}  // namespace bf
