#include "content/Collectibles.h"

#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ProceduralTexture.h"
#include "game/collectibles/CollectibleGold.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/collectibles/FossilCollectible.h"
#include "game/collectibles/GemCollectible.h"

namespace bf::content {

namespace {

// ---------------------------------------------------------------- tuning

// A bone homes in on a bag at this rate; its overlay starts pulsing a second after it lands and
// pulses ten times a second.
constexpr float BONE_FLY_SPEED = 10.0f;
constexpr float BONE_BLINK_INTERVAL = 0.1f;
constexpr float BONE_BLINK_DELAY = 1.0f;
// A bone is a shaft with two knobs at each end, lying in x; the collider wraps it.
const Vec3 BONE_COLLIDER_SIZE{0.98f, BONE_STACK_HEIGHT, 0.4f};
constexpr float BONE_MASS = 0.5f;
constexpr float BONE_ANGULAR_DRAG = 2.0f;
// The overlay sits just outside the bone so it shows over it.
constexpr float OVERLAY_SCALE = 1.06f;

constexpr float COIN_RADIUS = 0.25f;
constexpr float GEM_RADIUS = 0.21f;
constexpr float SMALL_MASS = 0.2f;

// The tints say at a glance whether a coin or gem can be taken: dull while buried or popping,
// bright once it lies free.
const Color COIN_CAN_COLLECT = Colors::FromBytes(255, 204, 56);
const Color COIN_CANNOT_COLLECT = Colors::FromBytes(140, 118, 72);
const Color GEM_CAN_COLLECT = Colors::FromBytes(70, 220, 255);
const Color GEM_CANNOT_COLLECT = Colors::FromBytes(78, 104, 128);

// ---------------------------------------------------------------- shared looks

MeshRef BoneMesh() {
    static const MeshRef mesh = [] {
        Model m("bone");
        m.detail = MeshDetail::Low;  // small and drawn by the hundred
        // The shaft: the cylinder stands in y, a quarter turn about z lays it along x.
        m.Add("Shaft", PrimitiveType::Cylinder, Vec3(0), Vec3(0.13f, 0.34f, 0.13f), Colors::WHITE, -1,
              Vec3(0, 0, 90));
        for (float x : {-0.37f, 0.37f})
            for (float z : {-0.085f, 0.085f})
                m.Add("Knob", PrimitiveType::Sphere, Vec3(x, 0, z), Vec3(0.22f));
        return m.Bake();
    }();
    return mesh;
}

MeshRef CoinMesh() {
    static const MeshRef mesh = [] {
        Model m("coin");
        m.detail = MeshDetail::Low;  // small and drawn by the hundred
        // A rim a shade darker than the raised face.
        m.Add("Rim", PrimitiveType::Cylinder, Vec3(0), Vec3(COIN_RADIUS * 2, 0.04f, COIN_RADIUS * 2),
              Color(0.8f, 0.8f, 0.8f, 1));
        m.Add("Face", PrimitiveType::Cylinder, Vec3(0), Vec3(COIN_RADIUS * 1.45f, 0.05f, COIN_RADIUS * 1.45f),
              Colors::WHITE);
        m.Add("Mark", PrimitiveType::Box, Vec3(0, 0.05f, 0), Vec3(0.06f, 0.012f, 0.2f),
              Color(0.85f, 0.85f, 0.85f, 1));
        return m.Bake();
    }();
    return mesh;
}

MeshRef GemMesh() {
    static const MeshRef mesh = [] {
        Model m("gem");
        m.detail = MeshDetail::Low;  // small and drawn by the hundred
        // A low crown over a deep point, like a cut stone.
        m.Add("Crown", PrimitiveType::Cone, Vec3(0, 0.07f, 0), Vec3(0.42f, 0.14f, 0.42f), Colors::WHITE);
        m.Add("Pavilion", PrimitiveType::Cone, Vec3(0, -0.14f, 0), Vec3(0.42f, 0.28f, 0.42f),
              Color(0.78f, 0.78f, 0.78f, 1), -1, Vec3(180, 0, 0));
        return m.Bake();
    }();
    return mesh;
}

MaterialRef BoneMaterial() {
    static const MaterialRef mat = [] {
        auto m = std::make_shared<Material>("bone", ShaderKind::Lit);
        m->mainTexture = DugBoneTexture();
        return m;
    }();
    return mat;
}

MaterialRef OverlayMaterial() {
    static const MaterialRef mat = [] {
        auto m = std::make_shared<Material>("bone overlay", ShaderKind::Transparent);
        m->color = Color(1, 1, 1, 0);
        return m;
    }();
    return mat;
}

MaterialRef TintedMaterial(const char* name) {
    auto m = std::make_shared<Material>(name, ShaderKind::Lit);
    return m;
}

MaterialRef CoinMaterial() {
    static const MaterialRef mat = TintedMaterial("coin");
    return mat;
}

MaterialRef GemMaterial() {
    static const MaterialRef mat = TintedMaterial("gem");
    return mat;
}

MeshRenderer* AddRenderer(GameObject* go, const MeshRef& mesh, const MaterialRef& material) {
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material = material;
    r->castShadows = true;
    return r;
}

// A small body that falls and rests but does not roll away.
Rigidbody* AddSmallBody(GameObject* go) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(SMALL_MASS);
    rb->SetConstraints(RigidbodyConstraints::FREEZE_ROTATION);
    rb->SetKinematic(true);
    return rb;
}

GameObject* BuildBone(Transform* parent) {
    GameObject* go = GameObject::Create("FossilCollectible", parent);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(BONE_MASS);
    rb->SetAngularDrag(BONE_ANGULAR_DRAG);
    rb->SetKinematic(true);
    auto* col = go->AddComponent<BoxCollider>();
    col->SetSize(BONE_COLLIDER_SIZE);
    col->SetIsTrigger(true);
    MeshRenderer* bone = AddRenderer(go, BoneMesh(), BoneMaterial());

    GameObject* overlay = GameObject::Create("WhiteBone", go->transform());
    overlay->transform()->SetLocalScale(Vec3(OVERLAY_SCALE));
    MeshRenderer* white = AddRenderer(overlay, BoneMesh(), OverlayMaterial());
    white->castShadows = false;

    auto* fossil = go->AddComponent<game::FossilCollectible>();
    fossil->myCol = col;
    fossil->meshRenderer = bone;
    fossil->whiteBone = white;
    fossil->flySpeed = BONE_FLY_SPEED;
    fossil->blinkInterval = BONE_BLINK_INTERVAL;
    fossil->blinkDelay = BONE_BLINK_DELAY;
    return go;
}

template <class T>
GameObject* BuildSmall(Transform* parent, const char* name, const MeshRef& mesh, const MaterialRef& material,
                       float radius, const Color& can, const Color& cannot) {
    GameObject* go = GameObject::Create(name, parent);
    AddSmallBody(go);
    auto* col = go->AddComponent<SphereCollider>();
    col->SetRadius(radius);
    col->SetIsTrigger(true);
    auto* item = go->AddComponent<T>();
    item->meshRenderer = AddRenderer(go, mesh, material);
    item->myCol = col;
    item->canCollectColor = can;
    item->cannotCollectColor = cannot;
    item->meshRenderer->SetColor(Material::COLOR, cannot);
    return go;
}

}  // namespace

TextureRef DugBoneTexture() {
    static const TextureRef tex = [] {
        ProceduralTextureParams p = ProceduralTexture::BoneDefaults();
        p.seed = 11;
        TextureRef t = ProceduralTexture::Bone(p);
        t->name = "dug bone";
        return t;
    }();
    return tex;
}

TextureRef UndugBoneTexture() {
    static const TextureRef tex = [] {
        ProceduralTextureParams p = ProceduralTexture::BoneDefaults();
        p.baseColor = Color(0.56f, 0.45f, 0.33f, 1);
        p.darkColor = Color(0.36f, 0.28f, 0.19f, 1);
        p.lightColor = Color(0.68f, 0.58f, 0.44f, 1);
        p.seed = 12;
        p.features = 6;
        TextureRef t = ProceduralTexture::Bone(p);
        t->name = "undug bone";
        return t;
    }();
    return tex;
}

TemplateRef BoneTemplate() {
    static const TemplateRef t = std::make_shared<const Template>(BuildBone);
    return t;
}

TemplateRef CoinTemplate() {
    static const TemplateRef t = std::make_shared<const Template>([](Transform* parent) {
        return BuildSmall<game::CollectibleGold>(parent, "CollectibleGold", CoinMesh(), CoinMaterial(),
                                                 COIN_RADIUS, COIN_CAN_COLLECT, COIN_CANNOT_COLLECT);
    });
    return t;
}

TemplateRef GemTemplate() {
    static const TemplateRef t = std::make_shared<const Template>([](Transform* parent) {
        return BuildSmall<game::GemCollectible>(parent, "GemCollectible", GemMesh(), GemMaterial(),
                                                GEM_RADIUS, GEM_CAN_COLLECT, GEM_CANNOT_COLLECT);
    });
    return t;
}

void SetUpCollectibleManager(World& world, game::CollectibleManager& manager) {
    manager.fossilCollectibleTemplate = BoneTemplate();
    manager.goldCollectibleTemplate = CoinTemplate();
    manager.gemCollectibleTemplate = GemTemplate();
    manager.collectibleHolder = world.CreateObject("CollectibleHolder", manager.transform())->transform();
}

}  // namespace bf::content
