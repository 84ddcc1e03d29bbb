#include "content/Character.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/Hud.h"
#include "content/Icons.h"
#include "engine/animation/Animator.h"
#include "engine/animation/PoseJoint.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/core/Const.h"
#include "game/player/PlayerAnimationCallBack.h"
#include "game/player/PlayerController.h"
#include "game/ui/FloatingNameText.h"

namespace bf::content {

namespace {

using game::Const;

// ---------------------------------------------------------------- looks

struct Palette {
    MaterialRef skin, shirt, overalls, boots, helmet, eyes, wood, metal, bag, strap;
    bool hardHat = false;
};

MaterialRef Lit(const char* name, Color c) {
    auto m = std::make_shared<Material>(name, ShaderKind::Lit);
    m->color = c;
    return m;
}

Palette MakePalette(const DiggerColors& c) {
    return Palette{
        Lit("digger skin", c.skin),
        Lit("digger shirt", c.shirt),
        Lit("digger overalls", c.overalls),
        Lit("digger boots", c.boots),
        Lit("digger helmet", c.hat),
        Lit("digger eyes", c.eyes),
        Lit("pickaxe handle", c.handle),
        Lit("pickaxe head", c.metal),
        Lit("bone bag", c.bag),
        Lit("bag strap", c.strap),
        c.hardHat,
    };
}

const Palette& Looks() {
    static const Palette p = MakePalette(DiggerColors{});
    return p;
}

// A visible part: a primitive of the given size under `parent`, at a local position.
Transform* Part(World& w, const char* name, Transform* parent, PrimitiveType shape, const Vec3& size,
                const Vec3& at, const MaterialRef& look, const Vec3& angles = Vec3(0.0f)) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalEulerAngles(angles);
    go->transform()->SetLocalScale(size);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Primitive(shape);
    r->material = look;
    return go->transform();
}

// A joint: an empty object the animation turns.
Transform* Joint(World& w, const char* name, Transform* parent, const Vec3& at) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform()->SetLocalPosition(at);
    return go->transform();
}

// The bones piled on the rack cast no shadow of their own (each would lay a dark disc at its own
// height, a dark column over the digger); a bone that leaves the pile casts its shadow again.
class PileCastsNoShadow : public Component {
  public:
    void LateUpdate() override {
        for (auto it = dimmed_.begin(); it != dimmed_.end();) {
            GameObject* go = it->get();
            if (go && go->transform()->IsChildOf(transform())) {
                ++it;
                continue;
            }
            if (go)
                if (auto* r = go->GetComponent<MeshRenderer>()) r->castShadows = true;
            it = dimmed_.erase(it);
        }
        for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>())
            if (r->castShadows) {
                r->castShadows = false;
                dimmed_.emplace_back(r->gameObject());
            }
    }

  private:
    std::vector<ObjectRef> dimmed_;  // weak: a pooled bone may be freed with its scene
};

// ---------------------------------------------------------------- the model and its poses

// The joints the clips move.
struct Rig {
    Transform* hips = nullptr;  // everything above the legs; bobs and leans
    Transform* head = nullptr;
    Transform* armL = nullptr;  // shoulders; an arm hangs along -y, negative pitch swings it forward
    Transform* armR = nullptr;
    Transform* legL = nullptr;  // hip joints
    Transform* legR = nullptr;
};

constexpr float HIP_HEIGHT = 0.85f;
constexpr float BAG_RACK_HEIGHT = 1.7f;  // the bone pile's base over the hips
constexpr float BAG_RACK_BACK = 0.5f;    // and behind the body's middle

struct Pose {
    float bob = 0;   // hips up and down
    float lean = 0;  // hips pitch, degrees forward
    float headPitch = 0;
    Vec3 armL{0.0f}, armR{0.0f};  // Euler angles of the shoulders
    float legL = 0, legR = 0;     // hip pitch, negative forward
};

// The joints as the clips pose them; the clips of one animator share them, so a joint a clip
// holds still keeps its turn from one frame to the next.
struct PosedRig {
    PoseJoint hips, head, armL, armR, legL, legR;
    explicit PosedRig(const Rig& r)
        : hips(r.hips), head(r.head), armL(r.armL), armR(r.armR), legL(r.legL), legR(r.legR) {}
};
using PosedRigRef = std::shared_ptr<PosedRig>;

void Apply(PosedRig& rig, const Pose& p) {
    rig.hips.SetLocalPosition(Vec3(0, HIP_HEIGHT + p.bob, 0));
    rig.hips.SetLocalEulerAngles(Vec3(p.lean, 0, 0));
    rig.head.SetLocalEulerAngles(Vec3(p.headPitch, 0, 0));
    rig.armL.SetLocalEulerAngles(p.armL);
    rig.armR.SetLocalEulerAngles(p.armR);
    rig.legL.SetLocalEulerAngles(Vec3(p.legL, 0, 0));
    rig.legR.SetLocalEulerAngles(Vec3(p.legR, 0, 0));
}

float Wave(float t, float period) {
    return std::sin(2.0f * Math::PI * t / period);
}

// Eases 0 to 1 between a and b of the clip (smoothstep), 0 before, 1 after.
float Phase(float t, float a, float b) {
    float x = Math::Clamp01((t - a) / (b - a));
    return x * x * (3 - 2 * x);
}

// Clip lengths, seconds. The mining swing's length paces the swing, not the digging (a block
// breaks on contact).
constexpr float IDLE_SECONDS = 2.0f;
constexpr float RUN_SECONDS = 0.6f;
constexpr float CLIMB_SECONDS = 0.8f;
constexpr float MINING_SECONDS = 0.5f;

AnimationClip IdleClip(const PosedRigRef& rig) {
    AnimationClip c(Const::ANIMATE_IDLE, IDLE_SECONDS, true);
    c.SetPose([rig](float t) {
        float s = Wave(t, IDLE_SECONDS);
        Pose p;
        p.bob = 0.012f * s;
        p.headPitch = 2 * s;
        p.armL = Vec3(-4 * s, 0, -6);
        p.armR = Vec3(-4 * s, 0, 6);
        Apply(*rig, p);
    });
    return c;
}

AnimationClip RunClip(const PosedRigRef& rig) {
    AnimationClip c(Const::ANIMATE_RUN, RUN_SECONDS, true);
    c.SetPose([rig](float t) {
        float s = Wave(t, RUN_SECONDS);
        Pose p;
        p.bob = 0.05f * std::abs(s);
        p.lean = 10;
        p.headPitch = -6;
        p.legL = -38 * s;
        p.legR = 38 * s;
        p.armL = Vec3(34 * s, 0, -8);
        p.armR = Vec3(-34 * s, 0, 8);
        Apply(*rig, p);
    });
    return c;
}

AnimationClip ClimbClip(const PosedRigRef& rig) {
    AnimationClip c(Const::ANIMATE_CLIMB, CLIMB_SECONDS, true);
    c.SetPose([rig](float t) {
        float s = Wave(t, CLIMB_SECONDS);
        Pose p;
        p.headPitch = -12;
        p.armL = Vec3(-150 - 22 * s, 0, -10);
        p.armR = Vec3(-150 + 22 * s, 0, 10);
        p.legL = -35 - 25 * s;
        p.legR = -35 + 25 * s;
        Apply(*rig, p);
    });
    return c;
}

// Wind-up over the head, strike down in front, recover; the event at the end ends the swing.
AnimationClip MiningClip(const PosedRigRef& rig) {
    AnimationClip c(Const::ANIMATE_MINING, MINING_SECONDS, true);
    c.SetPose([rig](float t) {
        float windUp = Phase(t, 0.0f, 0.22f);
        float strike = Phase(t, 0.22f, 0.32f);
        float recover = Phase(t, 0.36f, MINING_SECONDS);
        float arm = -30 - 140 * windUp + 110 * strike + 30 * recover;
        Pose p;
        p.lean = -6 * windUp + 26 * strike - 20 * recover;
        p.headPitch = 8 * strike;
        p.bob = -0.04f * strike + 0.04f * recover;
        p.armR = Vec3(arm, 0, 6);
        p.armL = Vec3(arm * 0.8f, 0, -20);
        p.legL = -14;
        p.legR = 10;
        Apply(*rig, p);
    });
    c.AddEndEvent(std::string(game::PlayerAnimationCallBack::END_MINING_EVENT));
    return c;
}

// Builds the digger under `root` and returns its joints; `bagPos` gets the bag's anchor.
Rig BuildModel(World& w, Transform* root, Transform*& bagPos, const Palette& look) {
    Rig rig;
    rig.hips = Joint(w, "Hips", root, Vec3(0, HIP_HEIGHT, 0));
    // Legs and boots.
    rig.legL = Joint(w, "LegL", root, Vec3(-0.14f, HIP_HEIGHT, 0));
    rig.legR = Joint(w, "LegR", root, Vec3(0.14f, HIP_HEIGHT, 0));
    for (Transform* leg : {rig.legL, rig.legR}) {
        Part(w, "Leg", leg, PrimitiveType::Cylinder, Vec3(0.22f, 0.38f, 0.22f), Vec3(0, -0.38f, 0),
             look.overalls);
        Part(w, "Boot", leg, PrimitiveType::Box, Vec3(0.24f, 0.14f, 0.34f), Vec3(0, -0.78f, 0.05f),
             look.boots);
    }
    // Body: overalls below, shirt above, a belt between.
    Part(w, "Overalls", rig.hips, PrimitiveType::Box, Vec3(0.52f, 0.3f, 0.32f), Vec3(0, 0.1f, 0),
         look.overalls);
    Part(w, "Shirt", rig.hips, PrimitiveType::Box, Vec3(0.56f, 0.4f, 0.34f), Vec3(0, 0.45f, 0), look.shirt);
    Part(w, "Bib", rig.hips, PrimitiveType::Box, Vec3(0.34f, 0.26f, 0.02f), Vec3(0, 0.36f, 0.17f),
         look.overalls);
    // Head with the helmet and its brim, and two eyes looking forward.
    rig.head = Joint(w, "Head", rig.hips, Vec3(0, 0.66f, 0));
    Part(w, "Face", rig.head, PrimitiveType::Sphere, Vec3(0.42f), Vec3(0, 0.2f, 0), look.skin);
    if (look.hardHat) {
        // A builder's hard hat: a tall dome with a ridge over the crown and a brim all round.
        Part(w, "HardHat", rig.head, PrimitiveType::Sphere, Vec3(0.5f, 0.38f, 0.5f), Vec3(0, 0.33f, 0), look.helmet);
        Part(w, "Ridge", rig.head, PrimitiveType::Box, Vec3(0.07f, 0.07f, 0.44f), Vec3(0, 0.5f, 0), look.helmet);
        Part(w, "Brim", rig.head, PrimitiveType::Cylinder, Vec3(0.66f, 0.02f, 0.66f), Vec3(0, 0.27f, 0.02f),
             look.helmet);
        Part(w, "Band", rig.head, PrimitiveType::Cylinder, Vec3(0.5f, 0.04f, 0.5f), Vec3(0, 0.3f, 0), look.strap);
    } else {
        Part(w, "Helmet", rig.head, PrimitiveType::Sphere, Vec3(0.47f, 0.3f, 0.47f), Vec3(0, 0.3f, 0), look.helmet);
        Part(w, "Brim", rig.head, PrimitiveType::Cylinder, Vec3(0.54f, 0.015f, 0.56f), Vec3(0, 0.28f, 0.03f),
             look.helmet);
        Part(w, "Lamp", rig.head, PrimitiveType::Cylinder, Vec3(0.09f, 0.03f, 0.09f), Vec3(0, 0.36f, 0.23f),
             look.metal, Vec3(90, 0, 0));
    }
    Part(w, "EyeL", rig.head, PrimitiveType::Sphere, Vec3(0.06f), Vec3(-0.08f, 0.22f, 0.19f), look.eyes);
    Part(w, "EyeR", rig.head, PrimitiveType::Sphere, Vec3(0.06f), Vec3(0.08f, 0.22f, 0.19f), look.eyes);
    // Arms and hands.
    rig.armL = Joint(w, "ArmL", rig.hips, Vec3(-0.35f, 0.6f, 0));
    rig.armR = Joint(w, "ArmR", rig.hips, Vec3(0.35f, 0.6f, 0));
    for (Transform* arm : {rig.armL, rig.armR}) {
        Part(w, "Sleeve", arm, PrimitiveType::Cylinder, Vec3(0.17f, 0.26f, 0.17f), Vec3(0, -0.26f, 0),
             look.shirt);
        Part(w, "Hand", arm, PrimitiveType::Sphere, Vec3(0.15f), Vec3(0, -0.56f, 0), look.skin);
    }
    // The pickaxe in the right hand: the handle goes on along the arm, the head crosses it.
    Transform* pick = Joint(w, "Pickaxe", rig.armR, Vec3(0, -0.56f, 0.02f));
    Part(w, "Handle", pick, PrimitiveType::Cylinder, Vec3(0.055f, 0.34f, 0.055f), Vec3(0, -0.26f, 0),
         look.wood);
    Part(w, "PickHead", pick, PrimitiveType::Box, Vec3(0.07f, 0.08f, 0.46f), Vec3(0, -0.6f, 0.04f),
         look.metal);
    Part(w, "PickTip", pick, PrimitiveType::Cone, Vec3(0.07f, 0.14f, 0.07f), Vec3(0, -0.6f, 0.33f),
         look.metal, Vec3(90, 0, 0));
    // The bag on the back; carried bones stack up from its anchor.
    Part(w, "Bag", rig.hips, PrimitiveType::Box, Vec3(0.46f, 0.48f, 0.24f), Vec3(0, 0.38f, -0.29f), look.bag);
    Part(w, "BagFlap", rig.hips, PrimitiveType::Box, Vec3(0.48f, 0.06f, 0.26f), Vec3(0, 0.63f, -0.29f),
         look.strap);
    Part(w, "StrapL", rig.hips, PrimitiveType::Box, Vec3(0.06f, 0.42f, 0.36f), Vec3(-0.17f, 0.44f, -0.02f),
         look.strap);
    Part(w, "StrapR", rig.hips, PrimitiveType::Box, Vec3(0.06f, 0.42f, 0.36f), Vec3(0.17f, 0.44f, -0.02f),
         look.strap);
    // Carried bones pile up on a tray held high behind the helmet by a rack from the bag, clear
    // of the lines from the camera (high behind, or straight above in the shaft) to the
    // digger's head and body. The anchor stays out of the animated joints so a tall pile does
    // not sway with every step.
    const float rackTop = HIP_HEIGHT + BAG_RACK_HEIGHT;
    for (float side : {-1.0f, 1.0f})
        Part(w, "RackPole", root, PrimitiveType::Box, Vec3(0.05f, rackTop - 1.45f, 0.05f),
             Vec3(side * 0.24f, (rackTop + 1.45f) * 0.5f, -0.42f), look.strap);
    Part(w, "RackTray", root, PrimitiveType::Box, Vec3(0.9f, 0.05f, 0.4f),
         Vec3(0, rackTop - 0.03f, -BAG_RACK_BACK), look.strap);
    bagPos = Joint(w, "BagPos", root, Vec3(0, rackTop, -BAG_RACK_BACK));
    // Every part casts the soft shadow under the character.
    for (MeshRenderer* r : root->gameObject()->GetComponentsInChildren<MeshRenderer>(true))
        r->castShadows = true;
    return rig;
}

Animator* BuildAnimator(GameObject* model, const Rig& joints) {
    auto* anim = model->AddComponent<Animator>();
    const auto rig = std::make_shared<PosedRig>(joints);
    anim->AddState(IdleClip(rig));
    anim->AddState(RunClip(rig));
    anim->AddState(ClimbClip(rig));
    anim->AddState(MiningClip(rig));
    anim->SetDefaultState(Const::ANIMATE_IDLE);
    // Every trigger leads to its clip from anywhere; setting the playing clip's trigger again
    // (the controller re-sets "Climb" each climbing frame) does not restart it.
    for (const std::string* name :
         {&Const::ANIMATE_IDLE, &Const::ANIMATE_RUN, &Const::ANIMATE_CLIMB, &Const::ANIMATE_MINING})
        anim->AddTransition(*name, *name);
    return anim;
}

}  // namespace

DiggerFigure BuildDiggerFigure(World& world, GameObject* model, const DiggerColors& colors) {
    DiggerFigure figure;
    Rig rig = BuildModel(world, model->transform(), figure.bagPos, MakePalette(colors));
    figure.animator = BuildAnimator(model, rig);
    return figure;
}

GameObject* BuildCharacter(World& world, const Vec3& position, const CharacterTuning& tuning) {
    GameObject* root = world.CreateObject("Digger");
    root->tag = Const::PLAYER_TAG;
    root->transform()->SetPosition(position);

    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(tuning.mass);
    body->SetConstraints(RigidbodyConstraints::FREEZE_ROTATION);
    body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->SetRadius(tuning.capsuleRadius);
    capsule->SetHeight(tuning.capsuleHeight);
    capsule->SetCenter(Vec3(0, tuning.capsuleHeight * 0.5f, 0));

    // The pick-up volume: bones and coins look for this tag on this layer.
    GameObject* collector = world.CreateObject("Collector", root->transform());
    collector->tag = Const::COLLECTOR_TAG;
    collector->SetLayer(Layers::Add(PLAYER_LAYER));
    auto* reach = collector->AddComponent<SphereCollider>();
    reach->SetIsTrigger(true);
    reach->SetRadius(tuning.collectorRadius);
    reach->SetCenter(Vec3(0, tuning.capsuleHeight * 0.5f, 0));

    GameObject* model = world.CreateObject("DiggerModel", root->transform());
    Transform* bagPos = nullptr;
    Rig rig = BuildModel(world, model->transform(), bagPos, Looks());
    Animator* animator = BuildAnimator(model, rig);
    model->AddComponent<game::PlayerAnimationCallBack>();

    // The guidance line: a bright ribbon from the character's feet that thins and fades
    // towards where it leads. Hidden until a path is shown; its points are set then.
    GameObject* path = world.CreateObject("GuidancePath");
    auto* line = path->AddComponent<LineRenderer>();
    line->startWidth = 0.5f;
    line->endWidth = 0.3f;
    line->startColor = Color(1.0f, 0.93f, 0.3f, 0.95f);
    line->endColor = Color(1.0f, 0.78f, 0.2f, 0.7f);
    path->SetActive(false);

    // The name tag floats over the character on its own (it follows, it is not a child).
    game::FloatingNameText* nameTag = BuildPlayerNameTag(world, root);

    auto* pc = root->AddComponent<game::PlayerController>();
    pc->myRB = body;
    pc->speed = tuning.speed;
    pc->climbSpeed = tuning.climbSpeed;
    pc->rotationSpeed = tuning.rotationSpeed;
    pc->vibrationBuffer = tuning.vibrationBuffer;
    pc->bagPos = bagPos;
    pc->playerAnimator = animator;
    pc->playerFloatingName = nameTag;
    pc->playerLineRenderer = line;
    bagPos->gameObject()->AddComponent<PileCastsNoShadow>();
    return root;
}

FloatingJoystick* BuildJoystick(World& world) {
    GameObject* canvasGo = world.CreateObject("JoystickCanvas");
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->SetSortingOrder(-10);  // under the HUD: its buttons take presses first
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->referenceResolution = Vec2(1080, 1920);
    scaler->matchWidthOrHeight = 0.5f;

    GameObject* areaGo = world.CreateObject("Joystick", canvasGo->transform());
    RectTransform* area = RectTransform::Of(areaGo);
    area->Stretch();
    auto* stick = areaGo->AddComponent<FloatingJoystick>();

    RegisterIcons();
    GameObject* ringGo = world.CreateObject("Ring", areaGo->transform());
    RectTransform* ring = RectTransform::Of(ringGo);
    ring->Place(Vec2(0.5f), Vec2(0.0f), Vec2(300, 300));
    auto* ringImg = ringGo->AddComponent<Image>();
    ringImg->sprite = SpriteRegistry::Find(ICON_STICK_RING);
    ringImg->color = Color(1, 1, 1, 0.7f);
    ringImg->raycastTarget = false;

    GameObject* knobGo = world.CreateObject("Knob", ringGo->transform());
    RectTransform* knob = RectTransform::Of(knobGo);
    knob->Place(Vec2(0.5f), Vec2(0.0f), Vec2(130, 130));
    auto* knobImg = knobGo->AddComponent<Image>();
    knobImg->sprite = SpriteRegistry::Find(ICON_STICK_KNOB);
    knobImg->color = Color(1, 1, 1, 0.9f);
    knobImg->raycastTarget = false;

    stick->background = ring;
    stick->handle = knob;
    ringGo->SetActive(false);  // shown where a finger goes down
    return stick;
}

}  // namespace bf::content
