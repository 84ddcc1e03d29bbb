#pragma once
#include <functional>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bf {
class NavMeshAgent;
}

namespace bf::game {

// How an agent crosses an off-mesh link.
enum class OffMeshLinkMoveMethod {
    Teleport = 0,     // no crossing: the link is completed at once
    NormalSpeed = 1,  // a straight line to the far end at the agent's speed
    Parabola = 2,     // a straight line plus a parabolic rise
    Curve = 3,        // a straight line plus the height the curve gives
};

// The crossing used for the links of one navigation area.
struct LinkTraversalConfiguration {
    OffMeshLinkMoveMethod MoveMethod = OffMeshLinkMoveMethod::Parabola;
    int AreaType = 0;
};

// Raised with the crossing being used.
class LinkEvent {
  public:
    void AddListener(std::function<void(OffMeshLinkMoveMethod)> listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(OffMeshLinkMoveMethod method) const {
        auto copy = listeners_;
        for (auto& f : copy) f(method);
    }

  private:
    std::vector<std::function<void(OffMeshLinkMoveMethod)>> listeners_;
};

// Takes over from the navigation agent on its object whenever it stands on an off-mesh link and
// carries it across visibly, the way the link's area asks for. A link that does not bring the
// agent nearer its destination is crossed at once, without events.
class AgentLinkMover : public Component {
  public:
    // For links whose area has no entry in NavMeshLinkTraversalTypes.
    OffMeshLinkMoveMethod DefaultMoveMethod = OffMeshLinkMoveMethod::Parabola;
    // Height in world units over the crossing's normalised time, for Curve.
    AnimationCurve Curve;
    // The rise of a Parabola crossing peaks at a quarter of this.
    float ParabolaHeight = 8.0f;
    LinkEvent OnLinkStart;
    LinkEvent OnLinkEnd;
    // Per-area crossings; the first entry for an area wins.
    std::vector<LinkTraversalConfiguration> NavMeshLinkTraversalTypes;

    void Start() override;

    // The crossing used for links of the given area.
    OffMeshLinkMoveMethod MoveMethodFor(int areaType) const;

    // Crossing routines for the agent on this object, one step per frame; each ends when the
    // crossing is done or the agent has left the link (disabled, destroyed or warped meanwhile).
    Routine MoveAtNormalSpeed(NavMeshAgent* agent);
    Routine MoveParabola(NavMeshAgent* agent, float height, float duration);
    Routine MoveCurve(NavMeshAgent* agent, float duration);

  private:
    Routine Traverse();
    // Whether `agent` is still this object's agent and stands on a link.
    bool OnLink(NavMeshAgent* agent) const;
    // The far end of the agent's link at the height of its pivot.
    static Vec3 TargetOf(const NavMeshAgent* agent);
    // A straight line from where the agent stands to the far end, plus rise(t) upwards.
    Routine MoveWithRise(NavMeshAgent* agent, float duration, std::function<float(float)> rise);

    NavMeshAgent* agent_ = nullptr;
};

}  // namespace bf::game
