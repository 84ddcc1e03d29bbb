/*
 * Makes a living dinosaur for a site out of simple primitives, both as an animated model and as a
 * flat side picture. A site is reduced to one of four kinds, whose plan gives the colours, the
 * joints and the parts on each joint. The model turns the plan into a tree of joints and three
 * clips that pose them; the picture adds up the same joint offsets and paints the parts from back
 * to front. Changing a plan therefore changes both. Materials and pictures are kept per kind and
 * shared by all sites of that kind.
 */
#include "content/LiveDinosaur.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "content/BoneDinosaur.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/IconPainter.h"
#include "game/checkpoints/DinosaurAI.h"

namespace bf::content {

namespace {

constexpr float PI = 3.14159265f;
// The clips, named as the dinosaur's triggers.
const std::string IDLE = "Idle", WALK = "Walk", ROAR = "Roar";

// Which colour a part wears.
enum class Look { Skin, Belly, Accent, Eye };

// One part of the model, in its joint's frame (x from tail to head, y up, z across).
struct Blob {
    // The plans fill these fields by position, so their order matters. The size becomes the part's
    // local scale in the model and its full width and height in the picture.
    Vec3 at;
    Vec3 size;
    PrimitiveType shape = PrimitiveType::Sphere;
    Look look = Look::Skin;
    float roll = 0;  // degrees about z (in the side view)
};

// Also filled by position. The hip's height must equal the length, because the foot's underside
// lies exactly one length below the hip: only then does it stand on y = 0.
struct Leg {
    Vec3 hip;  // in the model's frame
    float length;
    float thick;
    // Used only to pair the legs of a four-legged gait; a biped's gait ignores it.
    bool front;
};

// A body plan: the joints' places (each in its parent's frame) and the parts on each.
struct Plan {
    // The offsets nest: body to neck to head to jaw, and body to tail. Moving one joint carries
    // everything after it, while the hips are placed in the model's frame and stay where they are.
    Color skin, belly, accent;
    bool biped = false;
    Vec3 bodyAt;  // in the model's frame
    std::vector<Blob> body;
    Vec3 neckAt;  // in the body's frame
    std::vector<Blob> neck;
    Vec3 headAt;  // in the neck's frame
    std::vector<Blob> head;
    Vec3 jawAt;  // in the head's frame
    std::vector<Blob> jaw;
    Vec3 tailAt;  // in the body's frame
    std::vector<Blob> tail;
    std::vector<Leg> legs;
};

// Blobs along a line from a to b, their size going from sa to sb.
void Chain(std::vector<Blob>& out, Vec3 a, Vec3 b, int n, Vec3 sa, Vec3 sb, Look look = Look::Skin) {
    for (int i = 0; i < n; ++i) {
        // Both ends are included. With n = 8 the steps are sevenths, so the sauropod's neck goes
        // from 0 to 1.45 in steps of about 0.21 along x and y. A single blob lands on a with size
        // sa, which also avoids dividing by zero.
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        out.push_back({a + (b - a) * t, sa + (sb - sa) * t, PrimitiveType::Sphere, look});
    }
}

// Gives one eye and its mirror image across z, so the position needs a sideways offset for the two
// to stand apart.
void Eyes(std::vector<Blob>& head, Vec3 at, float size) {
    for (float z : {-1.0f, 1.0f})
        head.push_back({Vec3(at.x, at.y, at.z * z), Vec3(size), PrimitiveType::Sphere, Look::Eye});
}

Plan Sauropod() {
    Plan p;
    p.skin = Colors::FromBytes(112, 150, 92);
    p.belly = Colors::FromBytes(196, 204, 150);
    p.accent = Colors::FromBytes(80, 110, 70);
    p.bodyAt = Vec3(0, 2.15f, 0);
    p.body = {{Vec3(0), Vec3(3.9f, 1.75f, 1.65f)},
              {Vec3(0, -0.4f, 0), Vec3(3.2f, 1.0f, 1.35f), PrimitiveType::Sphere, Look::Belly}};
    p.neckAt = Vec3(1.7f, 0.35f, 0);
    Chain(p.neck, Vec3(0), Vec3(1.45f, 1.45f, 0), 8, Vec3(0.85f), Vec3(0.42f));
    // Lies a little beyond the neck's last blob at (1.45, 1.45). Nothing ties the two together, so
    // a longer neck needs this moved as well.
    p.headAt = Vec3(1.75f, 1.75f, 0);
    p.head = {{Vec3(0), Vec3(0.8f, 0.42f, 0.44f)}};
    Eyes(p.head, Vec3(0.12f, 0.1f, 0.19f), 0.1f);
    p.jawAt = Vec3(0.05f, -0.12f, 0);
    p.jaw = {{Vec3(0.14f, -0.04f, 0), Vec3(0.62f, 0.16f, 0.34f), PrimitiveType::Sphere, Look::Belly}};
    p.tailAt = Vec3(-1.85f, 0.1f, 0);
    Chain(p.tail, Vec3(0), Vec3(-2.5f, -1.05f, 0), 10, Vec3(0.95f), Vec3(0.2f));
    for (float x : {-1.2f, 1.2f})
        for (float z : {-0.5f, 0.5f}) p.legs.push_back({Vec3(x, 1.95f, z), 1.95f, 0.55f, x > 0});
    return p;
}

Plan Theropod() {
    Plan p;
    p.biped = true;
    p.skin = Colors::FromBytes(196, 96, 58);
    p.belly = Colors::FromBytes(236, 196, 150);
    p.accent = Colors::FromBytes(120, 56, 40);
    p.bodyAt = Vec3(0.2f, 2.3f, 0);
    p.body = {{Vec3(0), Vec3(2.7f, 1.4f, 1.2f)},
              {Vec3(0.2f, -0.35f, 0), Vec3(2.1f, 0.9f, 1.0f), PrimitiveType::Sphere, Look::Belly}};
    // The two small arms are parts of the body rather than joints, so they move with it and no
    // clip can swing them.
    for (float z : {-0.42f, 0.42f})
        p.body.push_back(
            {Vec3(1.05f, -0.45f, z), Vec3(0.14f, 0.45f, 0.14f), PrimitiveType::Capsule, Look::Skin, 35});
    p.neckAt = Vec3(1.1f, 0.35f, 0);
    Chain(p.neck, Vec3(0), Vec3(0.4f, 0.4f, 0), 3, Vec3(0.75f), Vec3(0.62f));
    p.headAt = Vec3(0.75f, 0.5f, 0);
    p.head = {{Vec3(0.15f, 0.08f, 0), Vec3(1.25f, 0.62f, 0.62f)}};
    Eyes(p.head, Vec3(0.05f, 0.25f, 0.27f), 0.12f);
    // The upper teeth run from x = 0.35 to 0.71. Each box is 0.5 wide across the head, so four of
    // them serve both sides.
    for (int i = 0; i < 4; ++i)
        p.head.push_back({Vec3(0.35f + 0.12f * static_cast<float>(i), -0.2f, 0.0f), Vec3(0.06f, 0.12f, 0.5f),
                          PrimitiveType::Box, Look::Belly});
    p.jawAt = Vec3(-0.1f, -0.2f, 0);
    p.jaw = {{Vec3(0.35f, -0.08f, 0), Vec3(1.0f, 0.2f, 0.5f), PrimitiveType::Box, Look::Belly}};
    p.tailAt = Vec3(-1.25f, 0.05f, 0);
    Chain(p.tail, Vec3(0), Vec3(-2.6f, -0.6f, 0), 10, Vec3(0.95f), Vec3(0.18f));
    for (float z : {-0.42f, 0.42f}) p.legs.push_back({Vec3(-0.2f, 2.0f, z), 2.0f, 0.62f, false});
    return p;
}

Plan Ceratopsian() {
    Plan p;
    p.skin = Colors::FromBytes(104, 128, 170);
    p.belly = Colors::FromBytes(196, 204, 220);
    p.accent = Colors::FromBytes(226, 150, 70);
    p.bodyAt = Vec3(-0.05f, 1.5f, 0);
    p.body = {{Vec3(0), Vec3(2.9f, 1.4f, 1.55f)},
              {Vec3(0, -0.35f, 0), Vec3(2.4f, 0.8f, 1.3f), PrimitiveType::Sphere, Look::Belly}};
    p.neckAt = Vec3(1.25f, 0.1f, 0);
    p.neck = {{Vec3(0), Vec3(0.7f, 0.7f, 0.8f)}};
    p.headAt = Vec3(0.45f, 0.0f, 0);
    // After the skull come a flattened sphere as the frill, then the beak and the nose horn. A
    // cone points up until rolled, and a negative roll tips it towards the head's end: -90 lays
    // the beak straight forward, -20 only leans the horn.
    p.head = {{Vec3(0.15f, 0, 0), Vec3(0.9f, 0.62f, 0.66f)},
              {Vec3(-0.3f, 0.45f, 0), Vec3(0.16f, 1.25f, 1.45f), PrimitiveType::Sphere, Look::Accent, -20},
              {Vec3(0.62f, -0.05f, 0), Vec3(0.22f, 0.34f, 0.24f), PrimitiveType::Cone, Look::Belly, -90},
              {Vec3(0.5f, 0.3f, 0), Vec3(0.09f, 0.3f, 0.09f), PrimitiveType::Cone, Look::Belly, -20}};
    for (float z : {-0.2f, 0.2f})
        p.head.push_back(
            {Vec3(0.38f, 0.48f, z), Vec3(0.1f, 0.6f, 0.1f), PrimitiveType::Cone, Look::Belly, -55});
    Eyes(p.head, Vec3(0.25f, 0.15f, 0.3f), 0.1f);
    p.jawAt = Vec3(0.25f, -0.22f, 0);
    p.jaw = {{Vec3(0.1f, -0.02f, 0), Vec3(0.5f, 0.14f, 0.38f), PrimitiveType::Box, Look::Belly}};
    p.tailAt = Vec3(-1.4f, 0.0f, 0);
    Chain(p.tail, Vec3(0), Vec3(-1.3f, -0.7f, 0), 7, Vec3(0.8f), Vec3(0.22f));
    for (float x : {-0.95f, 0.85f})
        for (float z : {-0.55f, 0.55f}) p.legs.push_back({Vec3(x, 1.25f, z), 1.25f, 0.5f, x > 0});
    return p;
}

Plan Stegosaur() {
    Plan p;
    p.skin = Colors::FromBytes(150, 160, 80);
    p.belly = Colors::FromBytes(214, 210, 150);
    p.accent = Colors::FromBytes(214, 98, 60);
    p.bodyAt = Vec3(-0.2f, 1.85f, 0);
    p.body = {{Vec3(0), Vec3(2.9f, 1.45f, 1.35f)},
              {Vec3(0.1f, -0.35f, 0), Vec3(2.3f, 0.8f, 1.1f), PrimitiveType::Sphere, Look::Belly}};
    // One plate per row: its x, the height it grows from and its own height. The loop below counts
    // six rows.
    const float plates[][3] = {{-1.2f, 0.55f, 0.45f}, {-0.7f, 0.7f, 0.65f}, {-0.2f, 0.75f, 0.75f},
                               {0.3f, 0.7f, 0.65f},   {0.8f, 0.55f, 0.5f},  {1.2f, 0.35f, 0.35f}};
    for (int i = 0; i < 6; ++i) {
        const float* q = plates[i];
        // The centre is raised by 0.35 of the plate's height, so the first one sits at 0.55 + 0.45
        // * 0.35, about 0.71. Even and odd plates go to opposite sides of the spine, and the 45
        // degree roll stands each box on a corner.
        p.body.push_back({Vec3(q[0], q[1] + q[2] * 0.35f, i % 2 == 0 ? -0.1f : 0.1f), Vec3(0.5f, q[2], 0.08f),
                          PrimitiveType::Box, Look::Accent, 45});
    }
    p.neckAt = Vec3(1.25f, -0.3f, 0);
    Chain(p.neck, Vec3(0), Vec3(0.45f, -0.3f, 0), 3, Vec3(0.55f), Vec3(0.4f));
    p.headAt = Vec3(0.75f, -0.35f, 0);
    p.head = {{Vec3(0.05f, 0, 0), Vec3(0.6f, 0.32f, 0.32f)}};
    Eyes(p.head, Vec3(0.1f, 0.08f, 0.13f), 0.08f);
    p.jawAt = Vec3(0.05f, -0.1f, 0);
    p.jaw = {{Vec3(0.1f, -0.02f, 0), Vec3(0.42f, 0.1f, 0.22f), PrimitiveType::Sphere, Look::Belly}};
    p.tailAt = Vec3(-1.4f, 0.05f, 0);
    Chain(p.tail, Vec3(0), Vec3(-1.7f, -0.8f, 0), 8, Vec3(0.8f), Vec3(0.2f));
    // The four spikes belong to the tail joint, so they swing with it. A positive roll leans them
    // backwards, away from the body.
    for (float z : {-0.2f, 0.2f})
        for (float x : {-1.45f, -1.75f})
            p.tail.push_back(
                {Vec3(x, -0.45f, z), Vec3(0.08f, 0.5f, 0.08f), PrimitiveType::Cone, Look::Belly, 30});
    for (float z : {-0.5f, 0.5f}) {
        // The hind legs are longer than the front ones. Each pair keeps its own hip height equal
        // to its length, so all four feet still meet the ground.
        p.legs.push_back({Vec3(-0.9f, 1.7f, z), 1.7f, 0.55f, false});
        p.legs.push_back({Vec3(0.9f, 1.25f, z), 1.25f, 0.45f, true});
    }
    return p;
}

Plan PlanOf(int site) {
    // The order here is the meaning of DinosaurKind's result, which has to lie in 0 to 3. A plan
    // is built afresh on each call, so callers hold on to it when they need several values.
    static Plan (*const kinds[])() = {Sauropod, Theropod, Ceratopsian, Stegosaur};
    return kinds[DinosaurKind(site)]();
}

// A leg as parts hanging from its hip joint: thigh, shin and foot.
std::vector<Blob> LegBlobs(const Leg& leg) {
    // The pieces overlap so the leg shows no gaps: the thigh reaches down to 0.59 of the length
    // and the shin starts at 0.405. For a length of 1.95 the foot's centre is at -1.86, and half
    // its 0.18 height brings the sole to -1.95.
    const float l = leg.length, t = leg.thick;
    return {
        {Vec3(0, -l * 0.28f, 0), Vec3(t * 1.25f, l * 0.62f, t * 1.15f)},
        {Vec3(0, -l * 0.68f, 0), Vec3(t * 0.8f, l * 0.55f, t * 0.8f), PrimitiveType::Capsule},
        {Vec3(t * 0.15f, -l + 0.09f, 0), Vec3(t * 1.2f, 0.18f, t * 1.0f), PrimitiveType::Box, Look::Accent}};
}

struct Looks {
    MaterialRef skin, belly, accent, eye;
};

const MaterialRef& MaterialFor(const Looks& looks, Look look) {
    switch (look) {
        case Look::Belly:
            return looks.belly;
        case Look::Accent:
            return looks.accent;
        case Look::Eye:
            return looks.eye;
        // Skin is also the fallback, so a new Look without a case of its own would wear the skin
        // colour.
        default:
            return looks.skin;
    }
}

const Looks& LooksOf(int site) {
    // One set of materials per kind, made on first use and shared by all dinosaurs of that kind;
    // changing a colour on one of these materials changes them all.
    static const std::vector<Looks> all = [] {
        std::vector<Looks> out;
        // Uses 0 to 3 as sites but is read back by kind, so it relies on those four sites having
        // the kinds 0 to 3 in that order.
        for (int i = 0; i < 4; ++i) {
            const Plan p = PlanOf(i);
            auto make = [](const char* name, Color c) {
                auto m = std::make_shared<Material>(name);
                m->color = c;
                return m;
            };
            out.push_back({make("DinoSkin", p.skin), make("DinoBelly", p.belly), make("DinoAccent", p.accent),
                           make("DinoEye", Colors::FromBytes(24, 20, 18))});
        }
        return out;
    }();
    return all[static_cast<size_t>(DinosaurKind(site))];
}

Transform* Joint(const char* name, Transform* parent, const Vec3& at) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    return go->transform();
}

// The size goes on a child of the joint, never on the joint itself. A scaled joint would stretch
// and shift every joint below it.
void Dress(Transform* joint, const std::vector<Blob>& blobs, const Looks& looks) {
    for (const Blob& b : blobs) {
        GameObject* go = GameObject::Create("Part", joint);
        go->transform()->SetLocalPosition(b.at);
        go->transform()->SetLocalScale(b.size);
        go->transform()->SetLocalEulerAngles(Vec3(0, 0, b.roll));
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Primitive(b.shape);
        r->material = MaterialFor(looks, b.look);
        r->castShadows = true;
    }
}

// What the clips move. The clips keep their own copies of this struct, but the pointers in them
// are only good while the joints exist. The head is absent because it simply follows the neck.
struct Rig {
    Transform* body = nullptr;
    Transform* neck = nullptr;
    Transform* jaw = nullptr;
    Transform* tail = nullptr;
    // Runs in step with the phases below: the same index means the same leg.
    std::vector<Transform*> legs;
    std::vector<float> phases;  // each leg's place in the gait, in radians
    Vec3 bodyAt{0.0f};
};

Quat Roll(float degrees) {
    return Math::Euler(Vec3(0, 0, degrees));
}
Quat Yaw(float degrees) {
    return Math::Euler(Vec3(0, degrees, 0));
}

// Every joint back in its resting pose, then the clip's own motion on top.
void Rest(const Rig& r) {
    // Each clip starts from here, so a pose never depends on the clip before it. Idle leaves the
    // legs and jaw alone, and without this a stop in mid-stride would freeze them there. A joint
    // that a clip starts to move must be reset here too.
    r.body->SetLocalPosition(r.bodyAt);
    r.body->SetLocalRotation(Math::Identity());
    r.neck->SetLocalRotation(Math::Identity());
    r.jaw->SetLocalRotation(Math::Identity());
    r.tail->SetLocalRotation(Math::Identity());
    for (Transform* leg : r.legs) leg->SetLocalRotation(Math::Identity());
}

AnimationClip IdleClip(const Rig& r) {
    AnimationClip clip(IDLE, IDLE_CYCLE_SECONDS, true);
    // The rig is captured by value, since the caller's one is a local that is gone by the time the
    // clip plays.
    clip.SetPose([r](float t) {
        Rest(r);
        // One full turn per cycle. The motions use only whole multiples of this angle, so the last
        // frame meets the first without a jump; the neck is shifted by one radian so that it
        // doesn't swing in time with the tail.
        const float a = 2 * PI * t / IDLE_CYCLE_SECONDS;
        r.body->SetLocalPosition(r.bodyAt + Vec3(0, 0.035f * std::sin(a), 0));
        r.tail->SetLocalRotation(Yaw(7 * std::sin(a)));
        r.neck->SetLocalRotation(Yaw(12 * std::sin(a + 1.0f)) * Roll(3 * std::sin(2 * a)));
    });
    return clip;
}

AnimationClip WalkClip(const Rig& r) {
    AnimationClip clip(WALK, WALK_CYCLE_SECONDS, true);
    clip.SetPose([r](float t) {
        Rest(r);
        const float a = 2 * PI * t / WALK_CYCLE_SECONDS;
        // Legs half a turn apart swing in opposite directions. A quarter into the cycle, a leg of
        // phase 0 is at 26 degrees and one of phase PI at -26.
        for (size_t i = 0; i < r.legs.size(); ++i)
            r.legs[i]->SetLocalRotation(Roll(26 * std::sin(a + r.phases[i])));
        // The absolute value gives two rises per cycle, one for each step. The body is highest, by
        // 0.07, when all legs pass the vertical, and back at its resting height when they are
        // spread furthest.
        r.body->SetLocalPosition(r.bodyAt + Vec3(0, 0.07f * std::abs(std::cos(a)), 0));
        r.body->SetLocalRotation(Roll(1.5f * std::sin(2 * a)));
        r.tail->SetLocalRotation(Yaw(10 * std::sin(a)));
        r.neck->SetLocalRotation(Roll(4 * std::sin(2 * a)));
    });
    return clip;
}

AnimationClip RoarClip(const Rig& r) {
    AnimationClip clip(ROAR, ROAR_SECONDS, false);
    clip.SetPose([r](float t) {
        Rest(r);
        // Up in the first third, held with a shake, back down at the end.
        const float u = std::clamp(t / ROAR_SECONDS, 0.0f, 1.0f);
        // The product of a rise and a fall. A third of the way in it is about 0.71, it peaks at 1
        // two thirds in, where the second factor starts to drop, and it is 0 at both ends, so the
        // roar starts and finishes in the resting pose.
        const float up = std::sin(PI * std::min(1.0f, u * 1.5f) * 0.5f) *
                         std::sin(PI * std::min(1.0f, (1 - u) * 3.0f) * 0.5f);
        // About eleven shakes a second, scaled by the rise so that they fade in and out with it.
        const float shake = std::sin(t * 70.0f) * up;
        // A positive roll lifts the head's end, so the neck rears up while the jaw's negative roll
        // opens the mouth. The tail's -10 more than cancels the 7 it inherits from the body, which
        // leaves it slightly raised.
        r.body->SetLocalRotation(Roll(7 * up));
        r.neck->SetLocalRotation(Roll(28 * up + 2.5f * shake));
        r.jaw->SetLocalRotation(Roll(-32 * up));
        r.tail->SetLocalRotation(Roll(-10 * up) * Yaw(4 * shake));
    });
    // The name is DinosaurAI's own constant, so the clip and its listener can't drift apart.
    clip.AddEndEvent(game::DinosaurAI::END_ROAR_EVENT);
    return clip;
}

GameObject* BuildLiveDinosaur(int site, Transform* parent) {
    const Plan p = PlanOf(site);
    const Looks& looks = LooksOf(site);
    GameObject* root = GameObject::Create("LiveDinosaur", parent);
    // The model is drawn from tail to head along x; turned so its head leads along forward.
    Transform* model = Joint("Model", root->transform(), Vec3(0.0f));
    // The turn and the scale sit on this inner joint, which leaves the root's own transform free
    // for whoever moves the dinosaur. Turning -90 degrees about y takes +x to +z.
    model->SetLocalEulerAngles(Vec3(0, -90, 0));
    model->SetLocalScale(Vec3(LIVE_DINOSAUR_SCALE));

    Rig rig;
    rig.bodyAt = p.bodyAt;
    rig.body = Joint("Body", model, p.bodyAt);
    Dress(rig.body, p.body, looks);
    rig.neck = Joint("Neck", rig.body, p.neckAt);
    Dress(rig.neck, p.neck, looks);
    Transform* head = Joint("Head", rig.neck, p.headAt);
    Dress(head, p.head, looks);
    rig.jaw = Joint("Jaw", head, p.jawAt);
    Dress(rig.jaw, p.jaw, looks);
    rig.tail = Joint("Tail", rig.body, p.tailAt);
    Dress(rig.tail, p.tail, looks);
    for (const Leg& leg : p.legs) {
        // Hips hang from the model and not from the body, so the body can bob and tilt without
        // lifting the feet.
        Transform* hip = Joint("Leg", model, leg.hip);
        Dress(hip, LegBlobs(leg), looks);
        rig.legs.push_back(hip);
        // Two legs: one and then the other. Four: the diagonal pairs together.
        const bool left = leg.hip.z < 0;
        // With four legs, phase 0 goes to the back left and the front right, and PI to the front
        // left and the back right. Left means negative z here.
        rig.phases.push_back(p.biped ? (left ? 0.0f : PI) : ((left != leg.front) ? 0.0f : PI));
    }

    auto* animator = root->AddComponent<Animator>();
    // The clips copy the rig, so all its joints and phases must be filled in before this point.
    animator->AddState(IdleClip(rig));
    animator->AddState(WalkClip(rig));
    animator->AddState(RoarClip(rig));
    auto* ai = root->AddComponent<game::DinosaurAI>();
    ai->dinoAnimator = animator;
    // The component's default names have to equal the clip names at the top of this file, as the
    // states were added under those.
    animator->SetDefaultState(ai->dinoIdleAnimString);
    // The roar is the one clip that doesn't loop, so it needs a way back to idle when it ends.
    animator->AddExitTransition(ai->dinoRoarAnimString, ai->dinoIdleAnimString);
    // Each trigger carries the name of the state it starts, which is why the same string is passed
    // twice.
    for (const std::string* name :
         {&ai->dinoIdleAnimString, &ai->dinoWalkAnimString, &ai->dinoRoarAnimString})
        animator->AddTransition(*name, *name);
    return root;
}

// ---------------------------------------------------------------- pictures

// A signed distance to an ellipse of half-axes r (close enough for painting edges).
IconPainter::Shape Ellipse(Vec2 c, Vec2 r) {
    return [c, r](Vec2 q) {
        const Vec2 d = (q - c) / r;
        // Exact along the shorter axis and too small along the longer one. With half-axes 0.4 and
        // 0.2, a point 0.1 beyond the long end measures 0.05, so a border grown from this comes
        // out wider at the tips. Neither half-axis may be zero.
        return (glm::length(d) - 1.0f) * std::min(r.x, r.y);
    };
}

IconPainter::Shape ShapeOf(const PictureShape& s, Vec2 c, Vec2 size) {
    const Vec2 half = size * 0.5f;
    IconPainter::Shape shape;
    switch (s.kind) {
        case PictureShape::Kind::Ellipse:
            shape = Ellipse(c, half);
            break;
        case PictureShape::Kind::Triangle:
            shape = IconPainter::Polygon(
                {c + Vec2(-half.x, -half.y), c + Vec2(half.x, -half.y), c + Vec2(0, half.y)});
            break;
        default:
            shape = IconPainter::Box(c, half, std::min(half.x, half.y) * 0.3f);
    }
    // Turns the shape about its own centre, as the model's parts turn.
    return s.degrees != 0 ? IconPainter::Rotate(shape, s.degrees, c) : shape;
}

std::vector<PictureShape> LiveShapes(int site) {
    const Plan p = PlanOf(site);
    std::vector<PictureShape> out;
    auto add = [&](const std::vector<Blob>& blobs, Vec3 origin, float shade) {
        for (const Blob& b : blobs) {
            PictureShape s;
            s.kind = b.shape == PrimitiveType::Sphere || b.shape == PrimitiveType::Capsule
                         ? PictureShape::Kind::Ellipse
                     : b.shape == PrimitiveType::Cone ? PictureShape::Kind::Triangle
                                                      : PictureShape::Kind::Box;
            // Drops z, which gives the view from the side. Adding plain offsets is enough because
            // no joint is turned in the resting pose.
            s.center = Vec2(origin + b.at);
            s.size = Vec2(b.size);
            s.degrees = b.roll;
            const Color c = b.look == Look::Belly    ? p.belly
                            : b.look == Look::Accent ? p.accent
                            : b.look == Look::Eye    ? Colors::FromBytes(24, 20, 18)
                                                     : p.skin;
            s.color = Color(glm::vec3(c) * shade, 1.0f);
            out.push_back(s);
        }
    };
    // The far legs in shade behind the body, the near ones in front of it.
    for (const Leg& leg : p.legs)
        if (leg.hip.z < 0) add(LegBlobs(leg), leg.hip, 0.72f);
    // Follows the same nesting as the joints, so the picture's head lands where the model's does.
    const Vec3 body = p.bodyAt, neck = body + p.neckAt, head = neck + p.headAt;
    add(p.tail, body + p.tailAt, 1.0f);
    add(p.body, body, 1.0f);
    add(p.neck, neck, 1.0f);
    // Before the head, which then covers the hinge. Within the head the eyes come last in the
    // plan, so they stay visible.
    add(p.jaw, head + p.jawAt, 1.0f);
    add(p.head, head, 1.0f);
    for (const Leg& leg : p.legs)
        if (leg.hip.z >= 0) add(LegBlobs(leg), leg.hip, 1.0f);
    return out;
}

}  // namespace

Color LiveDinosaurSkin(int site) {
    return PlanOf(site).skin;
}

TemplateRef LiveDinosaurTemplate(int site) {
    // Only the site number is kept; each call of the function builds a new dinosaur under the
    // parent it is given.
    return std::make_shared<const Template>(
        [site](Transform* parent) { return BuildLiveDinosaur(site, parent); });
}

SpriteRef PaintSidePicture(const std::string& name, const std::vector<PictureShape>& shapes) {
    constexpr int SIZE = 200;
    constexpr float EDGE = 0.035f;
    // Starts inside out so that the first shape sets both corners. With no shapes at all the
    // middle comes to 0 and the result is a blank picture.
    Vec2 lo(1e9f), hi(-1e9f);
    for (const PictureShape& s : shapes) {
        // A turned shape is measured as a square of its longer side, whatever its angle; an
        // upright one by its own width and height.
        const float r = std::max(s.size.x, s.size.y) * (s.degrees != 0 ? 0.5f : 0.0f);
        const Vec2 half = s.degrees != 0 ? Vec2(r) : s.size * 0.5f;
        lo = glm::min(lo, s.center - half);
        hi = glm::max(hi, s.center + half);
    }
    const Vec2 mid = (lo + hi) * 0.5f;
    // Fits the longer side of the figure into 1.8 and keeps its proportions, leaving room around
    // it for the dark edge. A figure 6 wide and 3 high is scaled by 0.3 to 1.8 by 0.9. The small
    // minimum prevents a division by zero.
    const float scale = 1.8f / std::max({hi.x - lo.x, hi.y - lo.y, 1e-3f});
    IconPainter painter(SIZE);
    // Placed once and used by both passes, so edge and fill line up. The edge is added after
    // scaling and so has the same width on large and small figures.
    std::vector<IconPainter::Shape> placed;
    for (const PictureShape& s : shapes)
        placed.push_back(ShapeOf(s, (s.center - mid) * scale, s.size * scale));
    // A dark edge round the whole figure, then the figure over it.
    for (const IconPainter::Shape& shape : placed)
        painter.Fill([shape](Vec2 q) { return shape(q) - EDGE; }, Color(0.16f, 0.11f, 0.08f, 1.0f));
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Color c = shapes[i].color;
        // Shades each part from a lighter tone to a darker one. The lighter is capped at 1, so
        // 0.95 * 1.12 doesn't overshoot.
        painter.Fill(placed[i], glm::min(c * 1.12f, Color(1.0f)), Color(glm::vec3(c) * 0.82f, 1.0f));
    }
    auto texture = std::make_shared<Texture>(name);
    // Keeps filtering at one border from picking up pixels of the opposite one.
    texture->wrapMode = WrapMode::Clamp;
    texture->SetPixels(SIZE, SIZE, painter.Bytes());
    return std::make_shared<Sprite>(name, texture);
}

SpriteRef LiveDinosaurPicture(int site) {
    static std::vector<SpriteRef> pictures(4);
    SpriteRef& picture = pictures[static_cast<size_t>(DinosaurKind(site))];
    // Painted on the first request for a kind and then reused. The sprite's name carries the site
    // that asked first, even when other sites of the kind share it.
    if (!picture) picture = PaintSidePicture("codex_live_" + std::to_string(site), LiveShapes(site));
    return picture;
}

}  // namespace bf::content
