/*
 * Keeps a table of pet looks per site and turns each entry into a shop record with a roll chance,
 * a sprite and a template for the live pet. When the template runs, it makes the materials and
 * picks a builder by body; the builder hangs primitive shapes on joints and returns a rig of the
 * joints that move. The rig is copied into an idle and a run clip, which compute the pose from the
 * clip time instead of stored keyframes. The poses overwrite the rig's joint angles, so builders
 * put fixed tilts on the shapes or on joints outside the rig.
 */
#include "content/Pets.h"

#include <cmath>
#include <map>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/IconPainter.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/core/Const.h"
#include "game/dig/LevelManager.h"
#include "game/pets/Pet.h"
#include "game/pets/PetShopUI.h"

namespace bf::content {

namespace {

using game::Const;
using T = game::PetTier;
using B = PetBody;

// Takes a colour as 0xRRGGBB. The casts to uint8_t drop the higher bits, so no masking is needed:
// 0x7FA650 shifted by 8 is 0x7FA6, and the cast leaves 0xA6 for green.
Color Rgb(uint32_t rgb) {
    return Colors::FromBytes(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                             static_cast<uint8_t>(rgb));
}

// Sets only what each pet must have; flags and tail keep PetLook's defaults until With changes
// them. The name is kept as a bare pointer, so it has to be a literal or something else that
// outlives every copy of the look.
PetLook Look(const char* name, T tier, B body, uint32_t main, uint32_t second, uint32_t accent, float size) {
    PetLook l;
    l.name = name;
    l.tier = tier;
    l.body = body;
    l.main = Rgb(main);
    l.second = Rgb(second);
    l.accent = Rgb(accent);
    l.size = size;
    return l;
}

// Lets a table entry set its extra fields inside the initialiser list: the look comes in by value,
// f edits that copy, and the copy is returned.
template <class F>
PetLook With(PetLook l, F&& f) {
    f(l);
    return l;
}

// Six pets per site: two commons, two rares, two ultra-rares, each of its own build and colours.
const std::vector<std::vector<PetLook>>& AllLooks() {
    // Built on the first call and constant afterwards, so references into it stay valid while the
    // program runs. The row index is the site number, so moving a row moves its pets to another
    // site. Flags and tail do more than decorate: the builders also use them to choose a variant
    // of the body, so a small change of tail can switch the whole shape.
    static const std::vector<std::vector<PetLook>> looks = {
        {
            With(Look("Moss Turtle", T::COMMON, B::Crawler, 0x7FA650, 0x4E7A2E, 0xC9B27A, 1.0f),
                 [](PetLook& l) {
                     l.shell = true;
                     l.tail = 0.15f;
                 }),
            With(Look("Dust Bunny", T::COMMON, B::Hopper, 0xCDBFA8, 0xF3EAD8, 0xF2A0A8, 0.9f),
                 [](PetLook& l) {
                     l.longEars = true;
                     l.tail = 0.2f;
                 }),
            With(Look("Burrow Mole", T::RARE, B::Crawler, 0x5B4636, 0x3E2E23, 0xF7A6B8, 0.95f),
                 [](PetLook& l) { l.tail = 0.1f; }),
            With(Look("Amber Gecko", T::RARE, B::Crawler, 0xF0A030, 0xF7D27A, 0x7A3E10, 0.95f),
                 [](PetLook& l) { l.tail = 0.9f; }),
            With(Look("Fern Dragonet", T::ULTRA_RARE, B::Dragon, 0x4CB85C, 0xC8E870, 0xF6E27A, 1.05f),
                 [](PetLook& l) {
                     l.wings = true;
                     l.horns = true;
                     l.tail = 0.8f;
                 }),
            With(Look("Golden Scarab", T::ULTRA_RARE, B::Bug, 0xF2C12E, 0xA8760C, 0x3A8FD0, 1.0f),
                 [](PetLook& l) { l.horns = true; }),
        },
        {
            With(Look("Sand Lizard", T::COMMON, B::Crawler, 0xD9B878, 0xF0DDAA, 0x8A6A38, 0.95f),
                 [](PetLook& l) {
                     l.tail = 0.8f;
                     l.crest = true;
                 }),
            With(Look("Canyon Wren", T::COMMON, B::Bird, 0xA0683C, 0xE8C8A0, 0xF0B040, 0.8f),
                 [](PetLook& l) { l.tail = 0.5f; }),
            With(Look("Rock Hyrax", T::RARE, B::Runner, 0x8E7E6C, 0xC8B8A0, 0x3A302A, 0.85f),
                 [](PetLook& l) { l.tail = 0.0f; }),
            With(Look("Ember Fox", T::RARE, B::Runner, 0xE8682A, 0xFFF1E0, 0x2A1A14, 1.0f),
                 [](PetLook& l) {
                     l.pointEars = true;
                     l.tail = 0.9f;
                 }),
            With(Look("Mesa Roc", T::ULTRA_RARE, B::Bird, 0xB0452E, 0xF0C060, 0xF8E0A0, 1.25f),
                 [](PetLook& l) {
                     l.crest = true;
                     l.tail = 0.8f;
                 }),
            With(Look("Sunstone Ram", T::ULTRA_RARE, B::Runner, 0xF6DC8C, 0xFFF6D8, 0xC07A18, 1.1f),
                 [](PetLook& l) {
                     l.horns = true;
                     l.tail = 0.15f;
                 }),
        },
        {
            With(Look("Snow Hare", T::COMMON, B::Hopper, 0xF4F8FC, 0xDDE6EE, 0x8CB4D8, 0.95f),
                 [](PetLook& l) {
                     l.longEars = true;
                     l.tail = 0.2f;
                 }),
            With(Look("Frost Newt", T::COMMON, B::Crawler, 0x9CD4F0, 0xE6F6FF, 0x3C78B0, 0.85f),
                 [](PetLook& l) {
                     l.tail = 0.7f;
                     l.crest = true;
                 }),
            With(Look("Ice Owl", T::RARE, B::Bird, 0xE8F0F8, 0xB8CCE0, 0xF0C030, 1.0f),
                 [](PetLook& l) {
                     l.pointEars = true;
                     l.tail = 0.3f;
                 }),
            With(Look("Silver Lynx", T::RARE, B::Runner, 0xB8C0CC, 0xEEF2F6, 0x404850, 1.0f),
                 [](PetLook& l) {
                     l.pointEars = true;
                     l.tail = 0.2f;
                 }),
            With(Look("Glacier Drake", T::ULTRA_RARE, B::Dragon, 0x6EC6F0, 0xE0F6FF, 0xFFFFFF, 1.1f),
                 [](PetLook& l) {
                     l.wings = true;
                     l.horns = true;
                     l.tail = 0.9f;
                 }),
            With(Look("Crystal Stag", T::ULTRA_RARE, B::Runner, 0xF0F4F8, 0xC8D8E8, 0x78D8FF, 1.15f),
                 [](PetLook& l) {
                     l.antlers = true;
                     l.tail = 0.1f;
                 }),
        },
        {
            With(Look("Ash Beetle", T::COMMON, B::Bug, 0x6A6A70, 0x3A3A40, 0xD0D0D8, 0.9f), [](PetLook&) {}),
            With(Look("Cinder Toad", T::COMMON, B::Hopper, 0x8A4A32, 0xE0A070, 0xFFB030, 0.9f),
                 [](PetLook& l) { l.tail = 0.0f; }),
            With(Look("Lava Salamander", T::RARE, B::Crawler, 0x2A2226, 0xFF7A1A, 0xFFD040, 0.95f),
                 [](PetLook& l) { l.tail = 0.8f; }),
            With(Look("Obsidian Crow", T::RARE, B::Bird, 0x24222E, 0x484660, 0xB060FF, 0.95f),
                 [](PetLook& l) { l.tail = 0.6f; }),
            With(Look("Magma Wyrm", T::ULTRA_RARE, B::Dragon, 0xD8401C, 0xFFB02A, 0x3A1A10, 1.1f),
                 [](PetLook& l) {
                     // With no wings flag, BuildCrawler leaves both wing joints null for this
                     // dragon, and the poses skip the flapping.
                     l.horns = true;
                     l.crest = true;
                     l.tail = 1.0f;
                 }),
            With(Look("Phoenix Chick", T::ULTRA_RARE, B::Bird, 0xFF8A1E, 0xFFE04A, 0xE8281E, 0.9f),
                 [](PetLook& l) {
                     l.crest = true;
                     // BuildBird makes wings whatever this flag says; here it only moves the
                     // wings, tail and crest to the accent colour.
                     l.wings = true;
                     l.tail = 0.7f;
                 }),
        },
    };
    return looks;
}

// ---------------------------------------------------------------- the model

struct Looks {
    // The order matters, because MaterialsOf fills the struct by position. One set is made per
    // built pet and shared by its parts, so recolouring a material changes each part of that pet
    // that uses it, and no other pet.
    MaterialRef main, second, accent, eye, dark;
};

MaterialRef Lit(const std::string& name, Color c) {
    auto m = std::make_shared<Material>(name, ShaderKind::Lit);
    m->color = c;
    return m;
}

Looks MaterialsOf(const PetLook& l) {
    const std::string n = l.name;
    // The claws are the coat darkened to 55%. The scaling takes alpha down as well, so 0.45 is
    // added to alpha alone: 0.55 + 0.45 = 1 for an opaque coat.
    return {Lit(n + " coat", l.main), Lit(n + " belly", l.second), Lit(n + " marks", l.accent),
            Lit(n + " eyes", Rgb(0x18140F)), Lit(n + " claws", l.main * 0.55f + Color(0, 0, 0, 0.45f))};
}

// Makes one visible shape as a leaf of the model. Its size is a non-uniform scale that children
// would inherit, so shapes are parented to joints and never to other parts. Cylinders and capsules
// take half their length as y scale, while cones and boxes take the full length.
Transform* Part(World& w, Transform* parent, PrimitiveType shape, const Vec3& size, const Vec3& at,
                const MaterialRef& look, const Vec3& angles = Vec3(0.0f)) {
    GameObject* go = w.CreateObject("Part", parent);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalEulerAngles(angles);
    go->transform()->SetLocalScale(size);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Primitive(shape);
    r->material = look;
    r->castShadows = true;
    return go->transform();
}

// An empty, unscaled node that serves as a pivot: shapes placed away from its origin swing around
// it when it turns.
Transform* Joint(World& w, const char* name, Transform* parent, const Vec3& at) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform()->SetLocalPosition(at);
    return go->transform();
}

// The joints the walk moves. A leg's phase says where in the stride it is (0 or 0.5).
struct PetRig {
    // Selects the gait in WalkPose, so each builder has to set it to its own body.
    PetBody body = PetBody::Runner;
    // The one joint both poses use without a null check; a builder must always set it.
    Transform* torso = nullptr;
    // Resting height of the torso above the model's origin. The poses write this plus a bob
    // instead of adding to the current position, so the height can't drift over time.
    float torsoHeight = 0;
    Transform* head = nullptr;
    struct Leg {
        // Not owned: the joints belong to the world's objects, and the rig is only valid while the
        // model exists.
        Transform* joint;
        // Measured in cycles, not radians. Legs with the same phase swing together.
        float phase;
    };
    std::vector<Leg> legs;
    // Tail and wings stay null on pets without them, and the poses check before using them.
    Transform* tail = nullptr;
    Transform* wingL = nullptr;
    Transform* wingR = nullptr;
};

// Places two mirrored eyes; x is half the distance between their centres, in the head joint's
// space.
void Eyes(World& w, Transform* head, const Looks& m, float x, float y, float z, float r) {
    Part(w, head, PrimitiveType::Sphere, Vec3(r), Vec3(-x, y, z), m.eye);
    Part(w, head, PrimitiveType::Sphere, Vec3(r), Vec3(x, y, z), m.eye);
}

// Puts the pivot at the hip, with the cylinder hanging from it down to length. Splay goes on the
// cylinder rather than the joint, so it tilts the shape about its own middle and leaves the joint
// free for the walk. Callers pass the model's root as parent, so the torso's bob doesn't lift the
// feet.
void Leg(World& w, PetRig& rig, Transform* parent, const Vec3& at, float length, float thick,
         const MaterialRef& m, float phase, float splay = 0) {
    Transform* j = Joint(w, "Leg", parent, at);
    Part(w, j, PrimitiveType::Cylinder, Vec3(thick, length * 0.5f, thick), Vec3(0, -length * 0.5f, 0), m,
         Vec3(0, 0, splay));
    // Appended in call order, which callers rely on: they reach for the newest leg to attach a
    // foot, and the bug swaps the phases of the last two.
    rig.legs.push_back({j, phase});
}

PetRig BuildHopper(World& w, Transform* root, const PetLook& l, const Looks& m) {
    PetRig rig;
    rig.body = PetBody::Hopper;
    rig.torsoHeight = 0.36f;
    rig.torso = Joint(w, "Torso", root, Vec3(0, rig.torsoHeight, 0));
    // Long ears are what separates the two hoppers: without the flag the pet gets the toad's flat
    // body, wide head, raised eyes and warts.
    const bool toad = !l.longEars;
    Part(w, rig.torso, PrimitiveType::Sphere, toad ? Vec3(0.62f, 0.4f, 0.6f) : Vec3(0.5f, 0.48f, 0.62f),
         Vec3(0, 0.04f, -0.04f), m.main);
    Part(w, rig.torso, PrimitiveType::Sphere, Vec3(0.36f, 0.34f, 0.3f), Vec3(0, 0.0f, 0.16f), m.second);
    rig.head = Joint(w, "Head", rig.torso, Vec3(0, toad ? 0.14f : 0.26f, 0.28f));
    Part(w, rig.head, PrimitiveType::Sphere, toad ? Vec3(0.5f, 0.3f, 0.4f) : Vec3(0.38f), Vec3(0.0f), m.main);
    if (toad) {
        Eyes(w, rig.head, m, 0.15f, 0.14f, 0.08f, 0.13f);
        Part(w, rig.head, PrimitiveType::Sphere, Vec3(0.2f, 0.2f, 0.06f), Vec3(-0.15f, 0.16f, 0.1f),
             m.accent);
        Part(w, rig.head, PrimitiveType::Sphere, Vec3(0.2f, 0.2f, 0.06f), Vec3(0.15f, 0.16f, 0.1f), m.accent);
        Part(w, rig.head, PrimitiveType::Box, Vec3(0.3f, 0.02f, 0.02f), Vec3(0, -0.04f, 0.2f), m.dark);
        for (float x : {-0.18f, 0.1f, 0.2f})  // warts along the back
            Part(w, rig.torso, PrimitiveType::Sphere, Vec3(0.08f), Vec3(x, 0.22f, -0.1f + x * 0.3f),
                 m.accent);
    } else {
        Eyes(w, rig.head, m, 0.1f, 0.05f, 0.16f, 0.07f);
        Part(w, rig.head, PrimitiveType::Sphere, Vec3(0.07f), Vec3(0, -0.03f, 0.19f), m.accent);
        for (float x : {-0.08f, 0.08f}) {
            Transform* ear = Joint(w, "Ear", rig.head, Vec3(x, 0.14f, -0.02f));
            // Taking the angle from x mirrors it for the other ear: 0.08 * 120 leans one ear by
            // 9.6 degrees, and -0.08 the other by -9.6. The same trick sets the ears, horns and
            // feelers of the other bodies.
            ear->SetLocalEulerAngles(Vec3(-12, 0, x * 120));
            Part(w, ear, PrimitiveType::Capsule, Vec3(0.1f, 0.2f, 0.05f), Vec3(0, 0.2f, 0), m.main);
            Part(w, ear, PrimitiveType::Capsule, Vec3(0.05f, 0.15f, 0.02f), Vec3(0, 0.2f, 0.02f), m.accent);
        }
    }
    // Big hind feet, small fore paws; both pairs move together when hopping.
    for (float x : {-0.16f, 0.16f}) {
        Leg(w, rig, root, Vec3(x, 0.24f, -0.14f), 0.22f, 0.14f, m.main, 0.0f);
        // The foot must be added before the next Leg call, while back() is still the hind leg. As
        // a child of the joint it swings with the leg.
        Part(w, rig.legs.back().joint, PrimitiveType::Box, Vec3(0.14f, 0.06f, 0.3f), Vec3(0, -0.22f, 0.08f),
             m.second);
        Leg(w, rig, root, Vec3(x * 0.7f, 0.2f, 0.2f), 0.18f, 0.08f, m.main, 0.5f);
    }
    if (l.tail > 0) {
        rig.tail = Joint(w, "Tail", rig.torso, Vec3(0, 0.04f, -0.34f));
        Part(w, rig.tail, PrimitiveType::Sphere, Vec3(0.16f), Vec3(0.0f), m.second);
    }
    return rig;
}

PetRig BuildRunner(World& w, Transform* root, const PetLook& l, const Looks& m) {
    PetRig rig;
    rig.body = PetBody::Runner;
    // A tail of zero also means a different build here, so giving such a runner even a tiny tail
    // makes it tall and slim as well.
    const bool stocky = l.tail <= 0.0f;  // the hyrax: short legs, round
    const float legLen = stocky ? 0.2f : (l.antlers ? 0.46f : 0.34f);
    // The torso rides on the leg length: 0.2 gives a centre at 0.34, the default 0.34 gives 0.48,
    // and the antlered 0.46 gives 0.6.
    rig.torsoHeight = legLen + 0.14f;
    rig.torso = Joint(w, "Torso", root, Vec3(0, rig.torsoHeight, 0));
    const Vec3 bodySize = stocky ? Vec3(0.46f, 0.38f, 0.62f) : Vec3(0.36f, 0.34f, 0.72f);
    Part(w, rig.torso, PrimitiveType::Sphere, bodySize, Vec3(0, 0.06f, 0), m.main);
    Part(w, rig.torso, PrimitiveType::Sphere, bodySize * Vec3(0.7f, 0.6f, 0.8f), Vec3(0, -0.04f, 0.04f),
         m.second);
    if (l.horns) {  // a thick fleece
        for (float z : {-0.2f, 0.0f, 0.2f})
            Part(w, rig.torso, PrimitiveType::Sphere, Vec3(0.4f, 0.36f, 0.3f), Vec3(0, 0.1f, z), m.second);
    }
    rig.head = Joint(w, "Head", rig.torso, Vec3(0, 0.2f, bodySize.z * 0.5f + 0.02f));
    Part(w, rig.head, PrimitiveType::Sphere, Vec3(0.3f, 0.28f, 0.3f), Vec3(0, 0.04f, 0.02f), m.main);
    // The pale muzzle needs both pointed ears and a tail over 0.5. The fox, at 0.9, gets it; the
    // lynx, at 0.2, keeps a muzzle in its coat colour.
    Part(w, rig.head, PrimitiveType::Sphere, Vec3(0.16f, 0.13f, 0.2f), Vec3(0, -0.02f, 0.16f),
         l.pointEars && l.tail > 0.5f ? m.second : m.main);
    Part(w, rig.head, PrimitiveType::Sphere, Vec3(0.06f), Vec3(0, 0.0f, 0.26f), m.accent);
    Eyes(w, rig.head, m, 0.08f, 0.08f, 0.13f, 0.055f);
    if (l.pointEars) {
        for (float x : {-0.09f, 0.09f}) {
            Part(w, rig.head, PrimitiveType::Cone, Vec3(0.1f, 0.16f, 0.06f), Vec3(x, 0.22f, -0.02f), m.main,
                 Vec3(0, 0, -x * 100));
            Part(w, rig.head, PrimitiveType::Cone, Vec3(0.03f, 0.08f, 0.03f), Vec3(x * 1.1f, 0.32f, -0.02f),
                 m.accent);
        }
    } else {
        for (float x : {-0.1f, 0.1f})
            Part(w, rig.head, PrimitiveType::Sphere, Vec3(0.08f, 0.06f, 0.04f), Vec3(x, 0.16f, -0.02f),
                 m.main);
    }
    if (l.horns) {  // curled horns: a ring of spheres on each side
        for (float side : {-1.0f, 1.0f})
            for (int i = 0; i < 6; ++i) {
                // Each step turns 0.9 radians, so six spheres cover 4.5, about 258 degrees of a
                // circle of radius 0.08. They also shrink and move outwards, from size 0.085 at x
                // 0.14 to size 0.05 at x 0.24, which makes the curl a spiral.
                const float a = static_cast<float>(i) * 0.9f;
                Part(w, rig.head, PrimitiveType::Sphere, Vec3(0.085f - 0.007f * static_cast<float>(i)),
                     Vec3(side * (0.14f + 0.02f * static_cast<float>(i)), 0.14f + 0.08f * std::cos(a),
                          -0.02f - 0.08f * std::sin(a)),
                     m.accent);
            }
    }
    if (l.antlers) {
        for (float side : {-1.0f, 1.0f}) {
            // This joint isn't in the rig, so no pose resets its tilt, and the four pieces can be
            // laid out as if the antler stood upright.
            Transform* a = Joint(w, "Antler", rig.head, Vec3(side * 0.07f, 0.16f, -0.02f));
            a->SetLocalEulerAngles(Vec3(-15, 0, -side * 25));
            Part(w, a, PrimitiveType::Cylinder, Vec3(0.035f, 0.18f, 0.035f), Vec3(0, 0.18f, 0), m.accent);
            Part(w, a, PrimitiveType::Cylinder, Vec3(0.03f, 0.09f, 0.03f), Vec3(-side * 0.06f, 0.26f, 0.02f),
                 m.accent, Vec3(0, 0, side * 45));
            Part(w, a, PrimitiveType::Cylinder, Vec3(0.03f, 0.08f, 0.03f), Vec3(side * 0.05f, 0.34f, 0),
                 m.accent, Vec3(0, 0, -side * 40));
            Part(w, a, PrimitiveType::Cone, Vec3(0.05f, 0.1f, 0.05f), Vec3(0, 0.4f, 0), m.accent);
        }
    }
    const float hx = bodySize.x * 0.32f, hz = bodySize.z * 0.32f;
    // Front left and back right share phase 0, front right and back left share 0.5, which gives a
    // trot on diagonal pairs. The hip sits exactly one leg length up, so at rest the feet are at
    // height 0.
    Leg(w, rig, root, Vec3(-hx, legLen, hz), legLen, 0.09f, m.main, 0.0f);
    Leg(w, rig, root, Vec3(hx, legLen, hz), legLen, 0.09f, m.main, 0.5f);
    Leg(w, rig, root, Vec3(-hx, legLen, -hz), legLen, 0.1f, m.main, 0.5f);
    Leg(w, rig, root, Vec3(hx, legLen, -hz), legLen, 0.1f, m.main, 0.0f);
    for (const PetRig::Leg& leg : rig.legs)
        Part(w, leg.joint, PrimitiveType::Sphere, Vec3(0.1f, 0.06f, 0.12f), Vec3(0, -legLen, 0.02f), m.dark);
    if (l.tail > 0) {
        rig.tail = Joint(w, "Tail", rig.torso, Vec3(0, 0.1f, -bodySize.z * 0.48f));
        const float len = 0.12f + 0.34f * l.tail;
        // The tail needs a second joint because the poses replace all the angles of rig.tail with
        // the wag. A tilt of -130 degrees set there would be lost on the first pose; on this child
        // it survives and is carried along by the wag.
        Transform* t = Joint(w, "TailBend", rig.tail, Vec3(0.0f));
        t->SetLocalEulerAngles(Vec3(-130, 0, 0));
        Part(w, t, PrimitiveType::Capsule, Vec3(0.1f + 0.1f * l.tail, len * 0.5f, 0.1f + 0.1f * l.tail),
             Vec3(0, len * 0.5f, 0), m.main);
        if (l.tail > 0.5f)
            Part(w, t, PrimitiveType::Sphere, Vec3(0.16f), Vec3(0, len * 0.95f, 0), m.second);  // a white tip
    }
    return rig;
}

// Builds both low crawlers and dragons. A dragon is the same body with longer legs, a raised head
// on a neck and less splay.
PetRig BuildCrawler(World& w, Transform* root, const PetLook& l, const Looks& m, bool dragon = false) {
    PetRig rig;
    rig.body = dragon ? PetBody::Dragon : PetBody::Crawler;
    const float legLen = dragon ? 0.3f : 0.16f;
    rig.torsoHeight = legLen + 0.08f;
    rig.torso = Joint(w, "Torso", root, Vec3(0, rig.torsoHeight, 0));
    // The mole is recognised by its short tail, above 0 and below 0.12. Any other crawler given a
    // tail in that range, unless it has a shell, would also get the mole's bulk, snout and digging
    // paws.
    const bool mole = l.tail > 0 && l.tail < 0.12f && !l.shell;
    // The first match wins, so a shell overrides the other shapes.
    const Vec3 bodySize = l.shell  ? Vec3(0.5f, 0.24f, 0.62f)
                          : mole   ? Vec3(0.5f, 0.4f, 0.66f)
                          : dragon ? Vec3(0.42f, 0.36f, 0.7f)
                                   : Vec3(0.34f, 0.2f, 0.66f);
    Part(w, rig.torso, PrimitiveType::Sphere, bodySize, Vec3(0.0f), m.main);
    Part(w, rig.torso, PrimitiveType::Sphere, bodySize * Vec3(0.8f, 0.7f, 0.85f), Vec3(0, -0.04f, 0.02f),
         m.second);
    if (l.shell) {
        Part(w, rig.torso, PrimitiveType::Sphere, Vec3(0.68f, 0.42f, 0.8f), Vec3(0, 0.1f, -0.02f), m.second);
        Part(w, rig.torso, PrimitiveType::Cylinder, Vec3(0.72f, 0.03f, 0.84f), Vec3(0, 0.04f, -0.02f),
             m.accent);
        for (const Vec3& at : {Vec3(0, 0.3f, 0), Vec3(-0.17f, 0.24f, 0.14f), Vec3(0.17f, 0.24f, 0.14f),
                               Vec3(-0.17f, 0.24f, -0.18f), Vec3(0.17f, 0.24f, -0.18f)})
            Part(w, rig.torso, PrimitiveType::Sphere, Vec3(0.18f, 0.06f, 0.18f), at, m.main);
    }
    if (!l.shell && !mole) {  // spots or a stripe down the back
        // Spots alternate sides and step back by 0.15, from z 0.22 to -0.23. At 0.45 of the body's
        // height they sit just under the top of the ellipsoid, so they look set into the back.
        for (int i = 0; i < 4; ++i)
            Part(w, rig.torso, PrimitiveType::Sphere, Vec3(0.08f, 0.04f, 0.08f),
                 Vec3(i % 2 ? 0.07f : -0.07f, bodySize.y * 0.45f, 0.22f - 0.15f * static_cast<float>(i)),
                 m.accent);
    }
    if (l.crest)
        for (int i = 0; i < 5; ++i)
            Part(w, rig.torso, PrimitiveType::Cone, Vec3(0.05f, 0.1f, 0.08f),
                 Vec3(0, bodySize.y * 0.5f + 0.03f, 0.24f - 0.12f * static_cast<float>(i)), m.accent);
    const float neck = dragon ? 0.16f : 0.0f;
    rig.head = Joint(w, "Head", rig.torso, Vec3(0, 0.04f + neck, bodySize.z * 0.5f + 0.06f));
    if (dragon)
        Part(w, rig.torso, PrimitiveType::Capsule, Vec3(0.16f, 0.14f, 0.16f), Vec3(0, 0.1f, 0.36f), m.main,
             Vec3(50, 0, 0));
    const Vec3 headSize = mole     ? Vec3(0.26f, 0.22f, 0.3f)
                          : dragon ? Vec3(0.26f, 0.22f, 0.34f)
                                   : Vec3(0.24f, 0.16f, 0.3f);
    Part(w, rig.head, PrimitiveType::Sphere, headSize, Vec3(0, 0, 0.06f), m.main);
    if (mole) {
        Part(w, rig.head, PrimitiveType::Sphere, Vec3(0.12f, 0.09f, 0.1f), Vec3(0, 0.0f, 0.22f), m.accent);
        Eyes(w, rig.head, m, 0.06f, 0.05f, 0.16f, 0.03f);
        for (float x : {-0.2f, 0.2f})  // the digging paws
            Part(w, rig.torso, PrimitiveType::Sphere, Vec3(0.16f, 0.06f, 0.14f), Vec3(x, -0.1f, 0.22f),
                 m.accent);
    } else {
        Eyes(w, rig.head, m, 0.09f, 0.05f, 0.12f, 0.06f);
        Part(w, rig.head, PrimitiveType::Box, Vec3(0.14f, 0.015f, 0.02f), Vec3(0, -0.03f, 0.2f), m.dark);
    }
    if (l.horns)
        for (float x : {-0.07f, 0.07f})
            Part(w, rig.head, PrimitiveType::Cone, Vec3(0.05f, 0.16f, 0.05f), Vec3(x, 0.12f, -0.02f),
                 m.accent, Vec3(-30, 0, -x * 150));
    // Legs splay out to the sides; diagonal pairs step together.
    const float hx = bodySize.x * 0.44f, hz = bodySize.z * 0.3f, splay = dragon ? 8.0f : 35.0f;
    // The leg is longer than the hip is high to make up for the splay. For a crawler the
    // cylinder's middle is at 0.18 - 0.1 = 0.08, and tilted by 35 degrees it reaches down 0.1 *
    // cos 35 = 0.082, which puts the foot almost exactly on the ground.
    Leg(w, rig, root, Vec3(-hx, legLen + 0.02f, hz), legLen + 0.04f, 0.08f, m.main, 0.0f, splay);
    Leg(w, rig, root, Vec3(hx, legLen + 0.02f, hz), legLen + 0.04f, 0.08f, m.main, 0.5f, -splay);
    Leg(w, rig, root, Vec3(-hx, legLen + 0.02f, -hz), legLen + 0.04f, 0.09f, m.main, 0.5f, splay);
    Leg(w, rig, root, Vec3(hx, legLen + 0.02f, -hz), legLen + 0.04f, 0.09f, m.main, 0.0f, -splay);
    if (l.tail > 0) {
        rig.tail = Joint(w, "Tail", rig.torso, Vec3(0, 0.0f, -bodySize.z * 0.45f));
        const float len = 0.1f + 0.6f * l.tail;
        // The cone's middle lies half its length behind the joint, so the tail wags from its root
        // and not around its centre. A tail of 0.9 gives a length of 0.64.
        Part(w, rig.tail, PrimitiveType::Cone, Vec3(0.14f, len, 0.1f), Vec3(0, -0.02f, -len * 0.5f), m.main,
             Vec3(-90, 0, 0));
    }
    if (l.wings) {
        for (float side : {-1.0f, 1.0f}) {
            // Left is the negative x side. The joint keeps zero angles, since the flap overwrites
            // them; the wing's own slant is on its shapes.
            Transform* wing =
                Joint(w, side < 0 ? "WingL" : "WingR", rig.torso, Vec3(side * 0.14f, 0.16f, 0.06f));
            Part(w, wing, PrimitiveType::Box, Vec3(0.5f, 0.02f, 0.34f), Vec3(side * 0.26f, 0.06f, -0.08f),
                 m.second, Vec3(0, side * 15, 0));
            Part(w, wing, PrimitiveType::Cylinder, Vec3(0.04f, 0.26f, 0.04f),
                 Vec3(side * 0.26f, 0.08f, 0.08f), m.main, Vec3(0, 0, 90));
            (side < 0 ? rig.wingL : rig.wingR) = wing;
        }
    }
    return rig;
}

PetRig BuildBird(World& w, Transform* root, const PetLook& l, const Looks& m) {
    PetRig rig;
    rig.body = PetBody::Bird;
    const float legLen = 0.24f;
    rig.torsoHeight = legLen + 0.2f;
    rig.torso = Joint(w, "Torso", root, Vec3(0, rig.torsoHeight, 0));
    // Pointed ears make a bird an owl: a rounder body, a large head, face discs with layered eyes,
    // ear tufts and a dark beak.
    const bool owl = l.pointEars;
    Part(w, rig.torso, PrimitiveType::Sphere, owl ? Vec3(0.5f, 0.56f, 0.46f) : Vec3(0.42f, 0.42f, 0.54f),
         Vec3(0, 0.04f, 0), m.main);
    Part(w, rig.torso, PrimitiveType::Sphere, Vec3(0.32f, 0.36f, 0.3f), Vec3(0, -0.02f, 0.1f), m.second);
    rig.head = Joint(w, "Head", rig.torso, Vec3(0, owl ? 0.36f : 0.3f, owl ? 0.04f : 0.16f));
    Part(w, rig.head, PrimitiveType::Sphere, owl ? Vec3(0.44f, 0.38f, 0.38f) : Vec3(0.3f), Vec3(0.0f),
         m.main);
    if (owl) {
        for (float x : {-0.1f, 0.1f}) {
            Part(w, rig.head, PrimitiveType::Sphere, Vec3(0.18f, 0.18f, 0.04f), Vec3(x, 0.02f, 0.17f),
                 m.second);
            Part(w, rig.head, PrimitiveType::Sphere, Vec3(0.1f), Vec3(x, 0.02f, 0.19f), m.accent);
            // Each layer sits further forward than the one before, at 0.17, 0.19 and 0.23, so the
            // pupil shows in front of the iris and the iris in front of the disc.
            Part(w, rig.head, PrimitiveType::Sphere, Vec3(0.05f), Vec3(x, 0.02f, 0.23f), m.eye);
            Part(w, rig.head, PrimitiveType::Cone, Vec3(0.07f, 0.14f, 0.05f), Vec3(x * 1.4f, 0.2f, 0.0f),
                 m.main, Vec3(0, 0, -x * 150));
        }
    } else {
        Eyes(w, rig.head, m, 0.09f, 0.04f, 0.11f, 0.06f);
    }
    Part(w, rig.head, PrimitiveType::Cone, Vec3(0.09f, 0.16f, 0.09f), Vec3(0, -0.02f, owl ? 0.2f : 0.19f),
         owl ? m.dark : m.accent, Vec3(90, 0, 0));
    if (l.crest)
        for (int i = 0; i < 3; ++i)
            Part(w, rig.head, PrimitiveType::Cone, Vec3(0.06f, 0.18f, 0.06f),
                 Vec3(0, 0.18f, -0.04f - 0.06f * static_cast<float>(i)), l.wings ? m.accent : m.second,
                 Vec3(-20.0f - 25.0f * static_cast<float>(i), 0, 0));
    for (float side : {-1.0f, 1.0f}) {
        Transform* wing = Joint(w, side < 0 ? "WingL" : "WingR", rig.torso, Vec3(side * 0.2f, 0.1f, 0.0f));
        Part(w, wing, PrimitiveType::Sphere, Vec3(0.1f, 0.32f, 0.4f), Vec3(side * 0.03f, -0.08f, -0.04f),
             l.wings ? m.accent : m.main, Vec3(-20, 0, side * 10));
        (side < 0 ? rig.wingL : rig.wingR) = wing;
    }
    for (float x : {-0.09f, 0.09f}) {
        // With only two legs, opposite phases make the bird step left and right in turn.
        Leg(w, rig, root, Vec3(x, legLen + 0.02f, 0.02f), legLen, 0.04f, m.dark, x < 0 ? 0.0f : 0.5f);
        Part(w, rig.legs.back().joint, PrimitiveType::Box, Vec3(0.1f, 0.03f, 0.14f), Vec3(0, -legLen, 0.04f),
             m.dark);
    }
    if (l.tail > 0) {
        rig.tail = Joint(w, "Tail", rig.torso, Vec3(0, 0.06f, -0.24f));
        const float len = 0.1f + 0.3f * l.tail;
        Part(w, rig.tail, PrimitiveType::Box, Vec3(0.22f, 0.03f, len), Vec3(0, 0.04f, -len * 0.5f),
             l.wings ? m.accent : m.main, Vec3(-25, 0, 0));
    }
    return rig;
}

// Reads only the horns flag from the look, so tail, wings or crest on a bug have no effect, and
// its rig has no tail or wing joints.
PetRig BuildBug(World& w, Transform* root, const PetLook& l, const Looks& m) {
    PetRig rig;
    rig.body = PetBody::Bug;
    rig.torsoHeight = 0.24f;
    rig.torso = Joint(w, "Torso", root, Vec3(0, rig.torsoHeight, 0));
    Part(w, rig.torso, PrimitiveType::Sphere, Vec3(0.56f, 0.34f, 0.7f), Vec3(0, 0.06f, -0.04f), m.main);
    Part(w, rig.torso, PrimitiveType::Box, Vec3(0.02f, 0.05f, 0.62f), Vec3(0, 0.22f, -0.04f), m.second);
    for (float x : {-0.14f, 0.14f})
        Part(w, rig.torso, PrimitiveType::Sphere, Vec3(0.1f, 0.03f, 0.14f), Vec3(x, 0.2f, 0.02f), m.accent);
    Part(w, rig.torso, PrimitiveType::Sphere, Vec3(0.34f, 0.2f, 0.2f), Vec3(0, 0.02f, 0.3f), m.second);
    rig.head = Joint(w, "Head", rig.torso, Vec3(0, 0.0f, 0.42f));
    Part(w, rig.head, PrimitiveType::Sphere, Vec3(0.24f, 0.18f, 0.18f), Vec3(0.0f), m.second);
    Eyes(w, rig.head, m, 0.08f, 0.03f, 0.07f, 0.06f);
    for (float x : {-0.05f, 0.05f})
        Part(w, rig.head, PrimitiveType::Cylinder, Vec3(0.02f, 0.14f, 0.02f), Vec3(x * 2, 0.14f, 0.06f),
             m.dark, Vec3(30, 0, -x * 400));
    if (l.horns)
        Part(w, rig.head, PrimitiveType::Cone, Vec3(0.07f, 0.2f, 0.07f), Vec3(0, 0.08f, 0.1f), m.accent,
             Vec3(50, 0, 0));
    int i = 0;
    for (float z : {0.18f, 0.0f, -0.18f})
        for (float side : {-1.0f, 1.0f}) {
            // Taken alone, the alternation gives each left leg phase 0 and each right leg 0.5; the
            // swap below corrects the middle pair.
            Leg(w, rig, root, Vec3(side * 0.22f, 0.2f, z), 0.2f, 0.035f, m.dark, (i++ % 2 == 0) ? 0.0f : 0.5f,
                side * 50);
            // i has already been advanced, so an even value means that both legs of the row exist.
            // The swap gives the middle left leg 0.5 and the middle right 0, so front left, middle
            // right and back left step together against the other three, as insects walk on
            // alternating tripods.
            if (i % 2 == 0 && z == 0.0f)
                std::swap(rig.legs[rig.legs.size() - 1].phase, rig.legs[rig.legs.size() - 2].phase);
        }
    return rig;
}

// A sine whose phase is counted in cycles: 0.25 starts it at its peak and 0.5 turns it upside
// down. The period must not be zero.
float Wave(float t, float period, float phase = 0) {
    return std::sin(2.0f * Math::PI * (t / period + phase));
}

// Each of these is both the clip's length and the base period of its waves, which is what closes
// the loop. Poses may use the period, a whole fraction of it, or twice the period without a phase:
// that last wave covers half a sine and is back at 0 when the clip ends.
constexpr float PET_WALK_SECONDS = 0.4f;
constexpr float PET_IDLE_SECONDS = 2.4f;

// The stride: legs swing in their phases, the body bobs, the tail wags; hoppers bound with both
// pairs together, birds waddle and flick their wings, dragons beat theirs slowly.
void WalkPose(const PetRig& rig, float t) {
    const float T = PET_WALK_SECONDS;
    const bool hop = rig.body == PetBody::Hopper;
    const float swing = rig.body == PetBody::Bug ? 30.0f : rig.body == PetBody::Crawler ? 34.0f : 40.0f;
    for (const PetRig::Leg& leg : rig.legs) {
        // Halving the phase puts the fore paws a quarter cycle ahead of the hind feet, 0.1
        // seconds, instead of directly opposite as in a trot.
        const float s = hop ? Wave(t, T, leg.phase * 0.5f) : Wave(t, T, leg.phase);
        // Only the swing around x is replaced; y and z are written back as they were.
        Vec3 e = leg.joint->localEulerAngles();
        leg.joint->SetLocalEulerAngles(Vec3(swing * s, e.y, e.z));
    }
    // The absolute value keeps the body from sinking below its resting height. A hopper makes one
    // leap of up to 0.14 per clip, while the others rise twice, once for each step.
    const float bob = hop ? 0.14f * std::abs(Wave(t, T * 2.0f)) : 0.025f * std::abs(Wave(t, T));
    rig.torso->SetLocalPosition(Vec3(0, rig.torsoHeight + bob, 0));
    const float roll = rig.body == PetBody::Bird ? 8.0f * Wave(t, T) : 3.0f * Wave(t, T);
    // Hoppers pitch by up to 10 degrees and back during the leap; the rest hold a steady 4 degree
    // lean.
    rig.torso->SetLocalEulerAngles(Vec3(hop ? -10.0f * Wave(t, T * 2.0f) : 4.0f, 0, roll));
    if (rig.head)
        rig.head->SetLocalEulerAngles(Vec3(rig.body == PetBody::Bird ? 10.0f * Wave(t, T) : -4.0f, 0, 0));
    if (rig.tail) rig.tail->SetLocalEulerAngles(Vec3(0, 25.0f * Wave(t, T), 0));
    // A dragon's wings rise to 30 degrees and return once per clip, while a bird's beat twice, 14
    // degrees each way.
    const float flap = rig.body == PetBody::Dragon ? 30.0f * Wave(t, T * 2.0f) : 14.0f * Wave(t, T * 0.5f);
    if (rig.wingL) rig.wingL->SetLocalEulerAngles(Vec3(0, 0, flap));
    if (rig.wingR) rig.wingR->SetLocalEulerAngles(Vec3(0, 0, -flap));
}

// Writes the same joints as WalkPose, including those it merely sets back to zero. Anything left
// out here would stay frozen at its last walking angle when the pet stops.
void IdlePose(const PetRig& rig, float t) {
    const float T = PET_IDLE_SECONDS;
    for (const PetRig::Leg& leg : rig.legs) {
        Vec3 e = leg.joint->localEulerAngles();
        leg.joint->SetLocalEulerAngles(Vec3(0, e.y, e.z));
    }
    rig.torso->SetLocalPosition(Vec3(0, rig.torsoHeight + 0.012f * Wave(t, T), 0));
    rig.torso->SetLocalEulerAngles(Vec3(0.0f));
    // The head nods once per clip but turns with twice the period, so it looks to one side and
    // comes back to the middle by the end.
    if (rig.head) rig.head->SetLocalEulerAngles(Vec3(3.0f * Wave(t, T), 20.0f * Wave(t, T * 2.0f), 0));
    if (rig.tail) rig.tail->SetLocalEulerAngles(Vec3(0, 12.0f * Wave(t, T * 0.5f), 0));
    if (rig.wingL) rig.wingL->SetLocalEulerAngles(Vec3(0, 0, 4.0f * Wave(t, T)));
    if (rig.wingR) rig.wingR->SetLocalEulerAngles(Vec3(0, 0, -4.0f * Wave(t, T)));
}

// The clips are stored under the Const names, and code that plays them has to use the same ones.
Animator* PetAnimator(GameObject* model, const PetRig& rig) {
    auto* anim = model->AddComponent<Animator>();
    AnimationClip idle(Const::ANIMATE_IDLE, PET_IDLE_SECONDS, true);
    // The rig is captured by value because the builder's copy is gone when the clip plays. The
    // joint pointers inside still refer to this model, so a clip can't be reused for another pet.
    idle.SetPose([rig](float t) { IdlePose(rig, t); });
    AnimationClip walk(Const::ANIMATE_RUN, PET_WALK_SECONDS, true);
    walk.SetPose([rig](float t) { WalkPose(rig, t); });
    anim->AddState(std::move(idle));
    anim->AddState(std::move(walk));
    anim->SetDefaultState(Const::ANIMATE_IDLE);
    anim->AddTransition(Const::ANIMATE_IDLE, Const::ANIMATE_IDLE);
    anim->AddTransition(Const::ANIMATE_RUN, Const::ANIMATE_RUN);
    return anim;
}

// A follower walks a little faster than the digger, so it keeps up, and stops a pet's length
// behind what it follows.
constexpr float PET_SPEED = 8.5f;
constexpr float PET_ACCELERATION = 40.0f;
constexpr float PET_STOPPING_DISTANCE = 1.4f;
constexpr float PET_RADIUS = 0.35f;

}  // namespace

// A site outside the table, such as -1 or 4 with the present four rows, gives an empty list
// instead of an error. That list is static too, so the returned reference is always valid.
const std::vector<PetLook>& SitePetLooks(int site) {
    const auto& all = AllLooks();
    static const std::vector<PetLook> none;
    return site >= 0 && site < static_cast<int>(all.size()) ? all[static_cast<size_t>(site)] : none;
}

// Derives the registry key from the display name: "Moss Turtle" becomes "pet_moss_turtle".
// Renaming a pet therefore changes the key its icon is looked up by.
std::string PetSpriteName(const PetLook& look) {
    std::string n = "pet_";
    for (const char* c = look.name; *c; ++c) n += *c == ' ' ? '_' : static_cast<char>(std::tolower(*c));
    return n;
}

TemplateRef PetTemplate(const PetLook& look) {
    // The look is copied into the lambda, so the template doesn't depend on the caller's object.
    // Nothing is built until the lambda runs, and a current world must exist by then.
    return std::make_shared<const Template>([look](Transform* parent) {
        World& w = *World::Current();
        GameObject* root = w.CreateObject(std::string("Pet ") + look.name, parent);
        GameObject* model = w.CreateObject("PetModel", root->transform());
        // The size goes on the model child, not on the root that carries the agent; the agent's
        // settings below are the same for small and large pets.
        model->transform()->SetLocalScale(Vec3(look.size));
        const Looks m = MaterialsOf(look);
        PetRig rig;
        // Every body needs a case. Without one the rig keeps its null torso, which both poses use
        // unchecked.
        switch (look.body) {
            case PetBody::Hopper:
                rig = BuildHopper(w, model->transform(), look, m);
                break;
            case PetBody::Runner:
                rig = BuildRunner(w, model->transform(), look, m);
                break;
            case PetBody::Crawler:
                rig = BuildCrawler(w, model->transform(), look, m);
                break;
            case PetBody::Dragon:
                rig = BuildCrawler(w, model->transform(), look, m, true);
                break;
            case PetBody::Bird:
                rig = BuildBird(w, model->transform(), look, m);
                break;
            case PetBody::Bug:
                rig = BuildBug(w, model->transform(), look, m);
                break;
        }
        auto* agent = root->AddComponent<NavMeshAgent>();
        agent->speed = PET_SPEED;
        agent->acceleration = PET_ACCELERATION;
        agent->stoppingDistance = PET_STOPPING_DISTANCE;
        agent->radius = PET_RADIUS;
        agent->height = 0.8f;
        agent->angularSpeed = 720.0f;
        auto* pet = root->AddComponent<game::Pet>();
        pet->agentComponent = agent;
        pet->animator = PetAnimator(model, rig);
        pet->petName = look.name;
        return root;
    });
}

// Makes one record per look in table order, so commons come first and ultra-rares last. An unknown
// site gives a shop with no pets.
game::PetShopData SitePetShop(int site) {
    // Comes before the loop because the loop looks the sprites up by name.
    EnsurePetIcons();
    game::PetShopData shop;
    for (const PetLook& look : SitePetLooks(site)) {
        auto pet = std::make_shared<game::PetData>();
        pet->petName = look.name;
        pet->petTier = look.tier;
        // The records carry the tier rule from the start: the player's multiplier is read from
        // them on load, before any shop card has been shown.
        const auto v = game::PetShopUI::TierRule(look.tier, site);
        pet->rollChance = v.rollChance;
        pet->multiplier = v.multiplier;
        pet->petSprite = SpriteRegistry::Find(PetSpriteName(look));
        pet->petPrefab = PetTemplate(look);
        shop.petDatas.push_back(std::move(pet));
    }
    return shop;
}

}  // namespace bf::content
