#include "content/Helper.h"

#include <memory>

#include "content/Character.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Const.h"
#include "game/helpers/AIAnimationCallBack.h"
#include "game/helpers/AINavMesh.h"
#include "game/helpers/AgentLinkMover.h"

namespace bf::content {

namespace {

// Helpers wear the site crew's green and khaki under a white hard hat, so that none is taken
// for the player's orange-shirted digger.
DiggerColors HelperColors() {
    DiggerColors c;
    c.skin = Colors::FromBytes(214, 168, 128);
    c.shirt = Colors::FromBytes(70, 160, 80);
    c.overalls = Colors::FromBytes(150, 128, 86);
    c.boots = Colors::FromBytes(52, 44, 38);
    c.hat = Colors::FromBytes(245, 245, 240);
    c.bag = Colors::FromBytes(90, 110, 70);
    c.strap = Colors::FromBytes(230, 90, 40);
    c.hardHat = true;
    return c;
}

GameObject* BuildHelper(Transform* parent, const HelperTuning& tuning) {
    World& world = *World::Current();
    GameObject* root = world.CreateObject("Helper", parent);
    root->tag = game::Const::AI_TAG;
    // Helpers pass through one another: four share one ladder foot, one lift end and one
    // delivery point, and two ride the lift at the same spot.
    root->SetLayer(Layers::Add(HELPER_BODY_LAYER));
    world.Get<Physics>().IgnoreLayerCollision(root->layer(), root->layer());

    // Walks kinematic on the surface; the helper turns its body loose in the pit, where it has
    // to touch the blocks it breaks.
    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(tuning.mass);
    body->SetConstraints(RigidbodyConstraints::FREEZE_ROTATION);
    body->SetKinematic(true);
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->SetRadius(tuning.capsuleRadius);
    capsule->SetHeight(tuning.capsuleHeight);
    capsule->SetCenter(Vec3(0, tuning.capsuleHeight * 0.5f, 0));

    GameObject* collector = world.CreateObject("Collector", root->transform());
    collector->tag = game::Const::COLLECTOR_TAG;
    collector->SetLayer(Layers::Add(HELPER_LAYER));
    auto* reach = collector->AddComponent<SphereCollider>();
    reach->SetIsTrigger(true);
    reach->SetRadius(tuning.collectorRadius);
    reach->SetCenter(Vec3(0, tuning.capsuleHeight * 0.5f, 0));

    GameObject* model = world.CreateObject("HelperModel", root->transform());
    DiggerFigure figure = BuildDiggerFigure(world, model, HelperColors());
    for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>(true)) r->castShadows = true;

    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->radius = tuning.agentRadius;
    agent->height = tuning.capsuleHeight;
    agent->acceleration = tuning.acceleration;
    agent->angularSpeed = tuning.angularSpeed;
    root->AddComponent<game::AgentLinkMover>();

    auto* helper = root->AddComponent<game::AINavMesh>();
    helper->bagPos = figure.bagPos;
    helper->aiAnimator = figure.animator;
    model->AddComponent<game::AIAnimationCallBack>()->aiRef = helper;
    return root;
}

}  // namespace

TemplateRef HelperTemplate(const HelperTuning& tuning) {
    return std::make_shared<const Template>(
        [tuning](Transform* parent) { return BuildHelper(parent, tuning); });
}

}  // namespace bf::content
