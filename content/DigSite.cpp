#include "content/DigSite.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/CheckPoints.h"
#include "engine/animation/Animator.h"
#include "engine/nav/NavMeshLink.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/CameraZone.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/core/Const.h"
#include "game/dig/Bridge.h"
#include "game/dig/BridgePassPoint.h"
#include "game/dig/Dirt.h"
#include "game/dig/DirtArea.h"
#include "game/dig/DirtLevel.h"
#include "game/dig/Ladder.h"
#include "game/dig/LadderTrigger.h"
#include "game/dig/LayerHint.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/dig/Lift.h"
#include "game/dig/LiftCarrier.h"
#include "game/dig/LiftTrigger.h"
#include "game/dig/Portal.h"
#include "game/dig/TopOfLadder.h"
#include "game/dig/UVTileAnimation.h"

namespace bf::content {

namespace {

using L = DigSiteLayout;

// The pit counts in hundredths of a world unit (its heights, the block it measures, the
// portal's offsets); one block is this many pit units.
constexpr float PIT_UNITS = 1.0f / game::DirtArea::WORLD_PER_PIT_UNIT;
constexpr float BLOCK_PIT = L::BLOCK * PIT_UNITS;

// Textures repeat every this many world units on the big surfaces.
constexpr float TEXTURE_TILE = 4.0f;

// The break animation: the block crumbles and sinks while it shows, then the game hides it.
constexpr float BREAK_SECONDS = game::Dirt::BREAK_HIDE_SECONDS;
const std::string WHOLE_STATE = "Whole";
const std::string BREAK_STATE = "Crumble";

// What the scene's earn-money stations pay per bone before they set their own price: the pit
// portal's price per bone.
constexpr int32_t PORTAL_PRICE_PER_BONE = 2;

// The portal's opening from the portal's place, in world units along the pit's own axes (the pit
// is turned half round: its +x and +z are the site's -x and -z, towards the pit's middle). Its
// volume reaches out of the back wall over the opening's width and from the active layer down
// through the next, so that it finds the digger at either height while the pit cycles its
// layers at the cap.
const Vec3 PORTAL_OPENING{5.4f, -0.9f, 2.2f};
const Vec3 PORTAL_REACH_CENTER{5.4f, -2.0f, 2.8f};
const Vec3 PORTAL_REACH_SIZE{2.8f, 4.4f, 1.6f};

// Where the checkpoints stand on the surface; each is dressed for its kind.
struct CheckPointPlace {
    const char* name;
    Vec3 at;
    bool earnMoney, adsStation, unlock, helperHub, petHub, monument, unlockLevel;
};
const CheckPointPlace CHECKPOINTS[] = {
    {"EarnMoneyStation", {-16.0f, 0.0f, -14.2f}, true, false, false, false, false, false, false},
    {"AdsStation", {-16.0f, 0.0f, 0.0f}, true, true, false, false, false, false, false},
    {"HelperHub", {16.0f, 0.0f, -12.0f}, false, false, true, true, false, false, false},
    {"PetHub", {16.0f, 0.0f, 0.0f}, false, false, true, false, true, false, false},
    {"ScienceLab", {-15.0f, 0.0f, 13.0f}, false, false, true, false, false, true, false},
    {"LevelUnlocker", {20.0f, 0.0f, L::BRIDGE_Z}, false, false, true, false, false, false, true},
};

// ---------------------------------------------------------------- looks

MaterialRef Look(const char* name, const TextureRef& texture, Color tint = Colors::WHITE,
                 ShaderKind shader = ShaderKind::Lit) {
    auto m = std::make_shared<Material>(name, shader);
    m->mainTexture = texture;
    m->color = tint;
    return m;
}

// The shared pictures of the props; every site shares them.
struct PropLooks {
    MaterialRef wood, darkWood, metal, rope, portalGlow, portalCore, sparkle, sign, plain;
    PropLooks() {
        static const TextureRef woodTex = ProceduralTexture::Wood();
        static const TextureRef metalTex = ProceduralTexture::Metal();
        wood = Look("Wood", woodTex);
        darkWood = Look("DarkWood", woodTex, Color(0.7f, 0.6f, 0.55f, 1));
        metal = Look("Metal", metalTex);
        rope = Look("Rail", woodTex, Color(0.85f, 0.75f, 0.6f, 1));
        portalGlow = Look("PortalGlow", nullptr, Color(0.55f, 0.3f, 1.0f, 1), ShaderKind::Unlit);
        portalCore = Look("PortalCore", nullptr, Color(0.85f, 0.75f, 1.0f, 0.75f), ShaderKind::Transparent);
        sparkle = Look("Sparkle", nullptr, Color(1.0f, 0.9f, 0.35f, 1), ShaderKind::Unlit);
        plain = Look("Plain", nullptr);
    }
};
const PropLooks& Looks() {
    static const PropLooks looks;
    return looks;
}

// ---------------------------------------------------------------- building blocks

GameObject* Empty(World& w, const char* name, Transform* parent, const Vec3& at = Vec3(0.0f)) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform()->SetLocalPosition(at);
    return go;
}

MeshRenderer* Visual(World& w, const char* name, Transform* parent, const Vec3& at, const Vec3& size,
                     const MaterialRef& look, PrimitiveType shape = PrimitiveType::Box) {
    GameObject* go = Empty(w, name, parent, at);
    go->transform()->SetLocalScale(size);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Primitive(shape);
    r->material = look;
    return r;
}

BoxCollider* Solid(World& w, const char* name, Transform* parent, const Vec3& at, const Vec3& size) {
    GameObject* go = Empty(w, name, parent, at);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
}

template <class T>
T* TriggerBox(World& w, const char* name, Transform* parent, const Vec3& at, const Vec3& size) {
    BoxCollider* box = Solid(w, name, parent, at, size);
    box->SetIsTrigger(true);
    return box->gameObject()->AddComponent<T>();
}

// Boxes merged into one mesh whose texture repeats every TEXTURE_TILE units on every face, so
// one renderer (the turf, the earth) can cover a whole ring of ground.
struct Slab {
    Vec3 center;
    Vec3 size;
};
MeshRef MergedBoxes(const char* name, const std::vector<Slab>& slabs) {
    auto mesh = std::make_shared<Mesh>(name);
    struct Face {
        Vec3 n, u, v;
    };
    // The engine's box faces, wound as its own box is.
    const Face faces[6] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                           {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    const Vec2 corners[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (const Slab& s : slabs) {
        const Vec3 h = s.size * 0.5f;
        for (const Face& f : faces) {
            const float width = std::abs(glm::dot(f.u, s.size));
            const float height = std::abs(glm::dot(f.v, s.size));
            auto base = static_cast<uint32_t>(mesh->vertices.size());
            for (const Vec2& c : corners) {
                Vec3 p = s.center + (f.n + f.u * c.x + f.v * c.y) * h;
                Vec2 uv((c.x + 1) * 0.5f * width / TEXTURE_TILE, (1 - c.y) * 0.5f * height / TEXTURE_TILE);
                mesh->vertices.push_back({p, f.n, uv});
            }
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
        }
    }
    mesh->Apply();
    return mesh;
}

// The four strips of a rectangle [x0, x1] x [z0, z1] around the hole [-h, h] x [-h, h], between
// heights y0 and y1.
std::vector<Slab> Ring(float x0, float x1, float z0, float z1, float h, float y0, float y1) {
    const float cy = (y0 + y1) * 0.5f, sy = y1 - y0;
    return {
        {{(x0 + x1) * 0.5f, cy, (z0 - h) * 0.5f}, {x1 - x0, sy, -h - z0}},  // in front of the hole
        {{(x0 + x1) * 0.5f, cy, (h + z1) * 0.5f}, {x1 - x0, sy, z1 - h}},   // behind it
        {{(x0 - h) * 0.5f, cy, 0.0f}, {-h - x0, sy, 2 * h}},                // left of it
        {{(h + x1) * 0.5f, cy, 0.0f}, {x1 - h, sy, 2 * h}},                 // right of it
    };
}

// ---------------------------------------------------------------- the dirt block

void CrumblePose(Transform* model, float t) {
    const float k = std::clamp(t / BREAK_SECONDS, 0.0f, 1.0f);
    const float shrink = 1.0f - 0.85f * k * k;
    // A quick shudder, then it settles into a heap.
    const float shake = 0.04f * std::sin(k * 40.0f) * (1.0f - k);
    model->SetLocalScale({shrink, shrink * (1.0f - 0.3f * k), shrink});
    model->SetLocalPosition({shake, -0.5f - 0.5f * (1.0f - shrink), -shake});
}

void WholePose(Transform* model) {
    model->SetLocalScale(Vec3(0.98f));
    model->SetLocalPosition({0.0f, -0.5f, 0.0f});
}

}  // namespace

GameObject* BuildDirtBlock(Transform* parent) {
    World& w = *World::Current();
    GameObject* root = w.CreateObject("DirtBlock", parent);
    // Inside the pit a block is BLOCK_PIT units across; its pivot is the middle of its top.
    root->transform()->SetLocalScale(Vec3(BLOCK_PIT));
    root->tag = game::Const::DIRT_TAG;
    auto* box = root->AddComponent<BoxCollider>();
    box->SetCenter({0.0f, -0.5f, 0.0f});

    MeshRenderer* model = Visual(w, "Model", root->transform(), {0.0f, -0.5f, 0.0f}, Vec3(0.98f), nullptr);
    Transform* mt = model->transform();

    auto* dirt = root->AddComponent<game::Dirt>();
    dirt->dirtMeshes.push_back(model);
    static const MaterialRef grass = Look("BlockGrass", nullptr);
    static const MaterialRef soil = Look("BlockDirt", nullptr);
    static const MaterialRef gem = Look("BlockGem", ProceduralTexture::Dirt(), Color(0.55f, 0.8f, 1.0f, 1));
    static const MaterialRef gold =
        Look("BlockGold", ProceduralTexture::Dirt(), Color(1.0f, 0.82f, 0.35f, 1));
    dirt->grassMat = grass;
    dirt->dirtMat = soil;
    dirt->gemMat = gem;
    dirt->goldMat = gold;

    // The gold sparkle: a few glints standing on the block's top.
    GameObject* vfx = Empty(w, "GoldSparkle", root->transform());
    const Vec3 glints[] = {
        {-0.25f, 0.06f, 0.2f}, {0.3f, 0.1f, -0.15f}, {0.05f, 0.14f, 0.3f}, {-0.1f, 0.08f, -0.3f}};
    for (const Vec3& g : glints)
        Visual(w, "Glint", vfx->transform(), g, Vec3(0.07f), Looks().sparkle)
            ->transform()
            ->SetLocalEulerAngles({45, 45, 0});
    vfx->SetActive(false);
    dirt->goldVFX = vfx;

    auto* animator = root->AddComponent<Animator>();
    AnimationClip whole(WHOLE_STATE, 1.0f, true);
    whole.SetStillPose([mt] { WholePose(mt); });
    AnimationClip crumble(BREAK_STATE, BREAK_SECONDS);
    crumble.SetPose([mt](float t) { CrumblePose(mt, t); });
    animator->AddState(std::move(whole));
    animator->AddState(std::move(crumble));
    animator->AddTransition(game::Const::ANIMATE_DIRT_BREAK, BREAK_STATE);
    animator->AddTransition(game::Const::ANIMATE_DIRT_IDLE, WHOLE_STATE, {}, true);
    return root;
}

TemplateRef DirtBlockTemplate() {
    static const TemplateRef t = std::make_shared<const Template>(BuildDirtBlock);
    return t;
}

namespace {

// ---------------------------------------------------------------- the pit and its props

// A world-space label on a post by the pit.
Text* DepthSign(World& w, Transform* site) {
    GameObject* post = Empty(w, "DepthSign", site, {0.0f, 0.0f, L::PIT_HALF + 2.0f});
    Visual(w, "Post", post->transform(), {0.0f, 1.0f, 0.0f}, {0.25f, 2.0f, 0.25f}, Looks().darkWood);
    Visual(w, "Board", post->transform(), {0.0f, 2.3f, 0.0f}, {3.2f, 0.9f, 0.15f}, Looks().wood);
    GameObject* canvasGo = Empty(w, "DepthCanvas", post->transform(), {0.0f, 2.3f, -0.1f});
    canvasGo->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    RectTransform::Of(canvasGo)->SetSizeDelta(Vec2(300, 80));
    canvasGo->transform()->SetLocalScale(Vec3(0.01f));
    auto* label = Empty(w, "Depth", canvasGo->transform())->AddComponent<Text>();
    RectTransform::Of(label->gameObject())->Place(Vec2(0.5f), Vec2(0.0f), Vec2(300, 80));
    label->fontSize = 56;
    label->wordWrap = false;
    label->text = "Depth 0";
    return label;
}

// A screen-wide flash, fully clear until a new layer opens.
Image* FlashImage(World& w, Transform* site) {
    GameObject* canvasGo = Empty(w, "FlashCanvas", site);
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->SetSortingOrder(5);  // over the world, under the HUD
    canvasGo->AddComponent<CanvasScaler>();
    auto* image = Empty(w, "NextLevelFlash", canvasGo->transform())->AddComponent<Image>();
    RectTransform::Of(image->gameObject())->Stretch();
    image->color = Color(1.0f, 0.97f, 0.85f, 0.0f);
    image->raycastTarget = false;
    return image;
}

// The ladder and the lift stand against the pit's back wall, facing the camera: the character
// climbs out, and rides up, onto the surface behind the pit (its step off the top goes forward,
// along +z), and rides down facing into the pit.
const Vec3 FACING_THE_PIT{0.0f, 180.0f, 0.0f};

void BuildLadder(World& w, Transform* site, game::DirtArea* pit, GameObject* ladderItems) {
    const float x = -5.0f, z = L::PIT_HALF;
    GameObject* go = Empty(w, "Ladder", site, {x, 0.0f, z - 0.35f});
    go->transform()->SetLocalEulerAngles(FACING_THE_PIT);
    auto* ladder = go->AddComponent<game::Ladder>();
    ladder->ladderHolder = go;
    // The rails and rungs reach down the whole shaft; they show once digging has begun.
    GameObject* pieces = Empty(w, "LadderPieces", ladderItems->transform(), {x, 0.0f, z - 0.35f});
    pieces->transform()->SetLocalEulerAngles(FACING_THE_PIT);
    const float half = L::SHAFT_DEPTH * 0.5f;
    Visual(w, "RailL", pieces->transform(), {-0.6f, 0.8f - half, 0.0f}, {0.12f, L::SHAFT_DEPTH + 1.6f, 0.12f},
           Looks().wood);
    Visual(w, "RailR", pieces->transform(), {0.6f, 0.8f - half, 0.0f}, {0.12f, L::SHAFT_DEPTH + 1.6f, 0.12f},
           Looks().wood);
    ladder->ladderMesh = Visual(w, "Rungs", pieces->transform(), {0.0f, -half, 0.02f},
                                {1.1f, L::SHAFT_DEPTH, 0.06f}, Looks().darkWood);
    // Climbing down starts at the rim, where the character steps towards the pit from the
    // surface; climbing up at the pit bottom. The rim's trigger hangs over the pit, clear of
    // where the step off the top ends, so walking away from the ladder starts no climb down.
    ladder->upTrigger = TriggerBox<game::LadderTrigger>(w, "LadderTop", go->transform(), {0.0f, 0.5f, 0.4f},
                                                        {1.6f, 2.0f, 1.0f});
    ladder->upTrigger->ladderRef = ladder;
    ladder->upTrigger->goingUp = false;
    ladder->downTrigger = TriggerBox<game::LadderTrigger>(w, "LadderBottom", go->transform(),
                                                          {0.0f, 0.0f, 0.8f}, {1.6f, 3.0f, 1.4f});
    ladder->downTrigger->ladderRef = ladder;
    ladder->downTrigger->goingUp = true;
    // The top faces the surface the climber steps onto and stands on the rim behind the ladder:
    // a helper starts its climb out 1.75 in front of it, on the rungs. Its volume is at the top
    // rung, where both the character and a helper reach it.
    GameObject* top = Empty(w, "TopOfLadder", go->transform(), {0.0f, 0.6f, -1.35f});
    top->transform()->SetLocalEulerAngles(FACING_THE_PIT);
    auto* topBox = top->AddComponent<BoxCollider>();
    topBox->SetCenter({0.0f, 0.0f, -1.4f});
    topBox->SetSize({1.4f, 0.6f, 0.6f});
    topBox->SetIsTrigger(true);
    top->AddComponent<game::TopOfLadder>();
    ladder->topOfLadder = top;
    pit->ladder = ladder;
}

void BuildLift(World& w, Transform* site, game::DirtArea* pit) {
    const float x = 5.0f, z = L::PIT_HALF;
    GameObject* go = Empty(w, "Lift", site, {x, 0.0f, z});
    go->transform()->SetLocalEulerAngles(FACING_THE_PIT);
    auto* lift = go->AddComponent<game::Lift>();
    lift->liftHolder = go;
    const float half = L::SHAFT_DEPTH * 0.5f;
    lift->liftMesh = Visual(w, "Shaft", go->transform(), {0.0f, 2.0f - half, 0.15f},
                            {2.2f, L::SHAFT_DEPTH + 4.0f, 0.1f}, Looks().metal);
    Visual(w, "PostL", go->transform(), {-1.15f, 2.0f - half, 0.9f}, {0.15f, L::SHAFT_DEPTH + 4.0f, 0.15f},
           Looks().metal);
    Visual(w, "PostR", go->transform(), {1.15f, 2.0f - half, 0.9f}, {0.15f, L::SHAFT_DEPTH + 4.0f, 0.15f},
           Looks().metal);
    Visual(w, "Beam", go->transform(), {0.0f, 4.0f, 0.9f}, {2.5f, 0.2f, 0.2f}, Looks().metal);
    lift->topOfLift = Empty(w, "TopOfLift", go->transform(), {0.0f, 0.0f, 1.0f})->transform();
    lift->liftExit = Empty(w, "LiftExit", go->transform(), {0.0f, 0.0f, -3.0f})->transform();
    for (int i = 0; i < 2; ++i) {
        GameObject* c = Empty(w, "LiftPlatform", go->transform(), {0.0f, 0.0f, 1.0f});
        Visual(w, "Deck", c->transform(), {0.0f, -0.05f, 0.0f}, {1.8f, 0.1f, 1.8f}, Looks().metal);
        lift->liftCarriers.push_back(c->AddComponent<game::LiftCarrier>());
        c->SetActive(false);
    }
    auto* top =
        TriggerBox<game::LiftTrigger>(w, "LiftTop", go->transform(), {0.0f, 1.0f, -1.0f}, {1.8f, 2.0f, 1.2f});
    top->liftRef = lift;
    top->goingUp = false;
    top->gameObject()->tag = game::Const::LIFT_TOP_TAG;
    // The bottom end is where the carrier stops; its volume only reaches out of the wall a
    // little, so that the back row's blocks in front of the lift can be dug without a ride.
    lift->bottomLiftTrigger = TriggerBox<game::LiftTrigger>(w, "LiftBottom", go->transform(),
                                                            {0.0f, 0.0f, 1.0f}, {1.8f, 3.0f, 0.8f});
    lift->bottomLiftTrigger->GetComponent<BoxCollider>()->SetCenter({0.0f, 0.0f, -0.5f});
    lift->bottomLiftTrigger->liftRef = lift;
    lift->bottomLiftTrigger->goingUp = true;
    pit->lift = lift;
    pit->liftGO = go;
    go->SetActive(false);
}

void BuildPortal(World& w, game::DirtArea* pit, Transform* flyTarget) {
    // The pit places the portal itself (beyond its far wall, in pit units, next to the lift);
    // its opening leans out into the shaft's last row halfway between the ladder and the lift,
    // so that walking into it never touches the lift's bottom end.
    GameObject* go = Empty(w, "Portal", pit->transform());
    auto* portal = go->AddComponent<game::Portal>();
    portal->flyTarget = flyTarget;
    const Vec3 opening = PORTAL_OPENING * PIT_UNITS;
    GameObject* look = Empty(w, "Opening", go->transform(), opening);
    look->transform()->SetLocalScale(Vec3(PIT_UNITS));
    Visual(w, "Ring", look->transform(), Vec3(0.0f), {2.2f, 0.1f, 2.2f}, Looks().portalGlow,
           PrimitiveType::Cylinder)
        ->transform()
        ->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* core = Visual(w, "Core", look->transform(), {0.0f, 0.0f, 0.05f}, {1.8f, 0.1f, 1.8f},
                        Looks().portalCore, PrimitiveType::Cylinder);
    core->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* swirl = core->gameObject()->AddComponent<game::UVTileAnimation>();
    swirl->uvAnimationRate = {0.3f, 0.6f};
    // The volume sits on the portal's own object: a collider without a body tells only the
    // components of its own object.
    auto* reach = go->AddComponent<BoxCollider>();
    reach->SetCenter(PORTAL_REACH_CENTER * PIT_UNITS);
    reach->SetSize(PORTAL_REACH_SIZE * PIT_UNITS);
    reach->SetIsTrigger(true);
    pit->dirtAreaPortal = portal;
    go->SetActive(false);
}

// The pit: its object turned to face the site's front, so that its far side (where the portal
// and the front wall's stripe show) is the one the camera looks at.
game::DirtArea* BuildPit(World& w, Transform* site, game::Level* level) {
    GameObject* pitGo = Empty(w, "DigPit", site, {-L::BLOCK * 0.5f, 0.0f, -L::BLOCK * 0.5f});
    pitGo->transform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    pitGo->transform()->SetLocalScale(Vec3(game::DirtArea::WORLD_PER_PIT_UNIT));
    auto* pit = pitGo->AddComponent<game::DirtArea>();
    level->dirtArea = pit;
    // A layer left with a few blocks standing points them out after a few seconds.
    pitGo->AddComponent<game::LayerHint>()->pit = pit;
    pit->size = {L::PIT_BLOCKS, L::PIT_BLOCKS};
    // The layers start one under the other from the pit's top: the first is the grass at
    // ground level, and the counter starts so that a finished layer goes right under the last.
    pit->lowerCurrentLevel = -1;
    for (int i = 0; i < L::PIT_LAYERS; ++i) {
        GameObject* layerGo = Empty(w, "DirtLayer", pitGo->transform(), {0.0f, -BLOCK_PIT, 0.0f});
        auto* layer = layerGo->AddComponent<game::DirtLevel>();
        layer->dirtPrefab = DirtBlockTemplate();
        pit->dirtLevels.push_back(layer);
    }

    // The helpers' surface on the layer under the active one. The pit counts in hundredths, but
    // the surface's thickness is in world units: its own height scale undoes the pit's.
    GameObject* navGo = Empty(w, "PitNav", pitGo->transform());
    navGo->transform()->SetLocalScale({1.0f, PIT_UNITS, 1.0f});
    auto* nav = navGo->AddComponent<NavMeshSurface>();
    nav->collectObjects = NavCollectObjects::Volume;
    nav->center = Vec3(0.0f);
    pit->navMesh = nav;

    // The stripe of the far wall at the active layer, light and dark by turns.
    const float far = L::PIT_HALF - 0.02f;
    pit->frontWall =
        Visual(w, "FrontWall", pitGo->transform(),
               {-L::BLOCK * 0.5f * PIT_UNITS, -BLOCK_PIT * 0.5f, -(far + L::BLOCK * 0.5f) * PIT_UNITS},
               {L::BLOCK * L::PIT_BLOCKS * PIT_UNITS, BLOCK_PIT, 2.0f}, nullptr);
    pit->lightTopFrameMat = Look("FrontWall", nullptr);
    return pit;
}

// A knee-high fence drawn round a rail's solid box (centred on `rail`): a top bar and posts.
void Fence(World& w, GameObject* rail, const Vec3& size) {
    Transform* t = rail->transform();
    const bool alongX = size.x >= size.z;
    const float length = alongX ? size.x : size.z;
    const float top = size.y * 0.5f;
    Visual(w, "FenceBar", t, {0.0f, top - 0.08f, 0.0f},
           alongX ? Vec3(length, 0.14f, 0.16f) : Vec3(0.16f, 0.14f, length), Looks().rope);
    Visual(w, "FenceBar", t, {0.0f, top - 0.6f, 0.0f},
           alongX ? Vec3(length, 0.1f, 0.12f) : Vec3(0.12f, 0.1f, length), Looks().rope);
    const int posts = std::max(2, static_cast<int>(length / 2.0f) + 1);
    for (int i = 0; i < posts; ++i) {
        const float along = -length * 0.5f + length * static_cast<float>(i) / static_cast<float>(posts - 1);
        Visual(w, "FencePost", t, alongX ? Vec3(along, 0.0f, 0.0f) : Vec3(0.0f, 0.0f, along),
               {0.18f, size.y, 0.18f}, Looks().darkWood);
    }
}

// The way back into a dug pit: a bright arrow on the ground behind the ladder's gap in the
// fence, pointing down the ladder.
void LadderWayIn(World& w, Transform* parent, const Vec3& at) {
    GameObject* arrow = Empty(w, "LadderWayIn", parent, at);
    for (int i = 0; i < 2; ++i) {
        const float z = -0.7f * static_cast<float>(i);
        for (float side : {-1.0f, 1.0f})
            Visual(w, "Chevron", arrow->transform(), {side * 0.32f, 0.03f, z + 0.25f}, {1.0f, 0.04f, 0.26f},
                   Looks().sparkle)
                ->transform()
                ->SetLocalEulerAngles({0.0f, -side * 40.0f, 0.0f});
    }
}

void BuildFrames(World& w, Transform* site, game::DirtArea* pit) {
    const float h = L::PIT_HALF;
    const float r = 0.35f;  // rim beam thickness
    // Untouched: a rim all round and the cover frame; dug: the rim opens for the ladder.
    GameObject* full = Empty(w, "FullFrame", site);
    Visual(w, "RimFront", full->transform(), {0.0f, 0.15f, -h - r * 0.5f}, {2 * h + 2 * r, 0.3f, r},
           Looks().wood);
    Visual(w, "RimBack", full->transform(), {0.0f, 0.15f, h + r * 0.5f}, {2 * h + 2 * r, 0.3f, r},
           Looks().wood);
    Visual(w, "RimLeft", full->transform(), {-h - r * 0.5f, 0.15f, 0.0f}, {r, 0.3f, 2 * h}, Looks().wood);
    Visual(w, "RimRight", full->transform(), {h + r * 0.5f, 0.15f, 0.0f}, {r, 0.3f, 2 * h}, Looks().wood);
    pit->fullFrame = full;

    GameObject* cut = Empty(w, "CutOffFrame", site);
    Visual(w, "RimFront", cut->transform(), {0.0f, 0.15f, -h - r * 0.5f}, {2 * h + 2 * r, 0.3f, r},
           Looks().wood);
    Visual(w, "RimLeft", cut->transform(), {-h - r * 0.5f, 0.15f, 0.0f}, {r, 0.3f, 2 * h}, Looks().wood);
    Visual(w, "RimRight", cut->transform(), {h + r * 0.5f, 0.15f, 0.0f}, {r, 0.3f, 2 * h}, Looks().wood);
    Visual(w, "RimBackL", cut->transform(), {-7.0f, 0.15f, h + r * 0.5f}, {2.0f + 2 * r, 0.3f, r},
           Looks().wood);
    Visual(w, "RimBackM", cut->transform(), {0.0f, 0.15f, h + r * 0.5f}, {6.0f, 0.3f, r}, Looks().wood);
    Visual(w, "RimBackR", cut->transform(), {7.5f, 0.15f, h + r * 0.5f}, {1.0f + 2 * r, 0.3f, r},
           Looks().wood);
    cut->SetActive(false);
    pit->cutOffFrame = cut;

    // The cover frame: a paved border round the untouched pit.
    auto* cover = Empty(w, "TopFrame", site)->AddComponent<MeshRenderer>();
    cover->mesh = MergedBoxes("TopFrame", Ring(-h - 1.2f, h + 1.2f, -h - 1.2f, h + 1.2f, h + r, 0.0f, 0.03f));
    cover->material = Look("Cover", nullptr);
    pit->topFrame = cover;

    // Before the first dig nothing holds the character back: stepping on the grass starts the
    // dig. Afterwards knee-high rails keep it from falling in except down the ladder, and the
    // lift's corner opens when the lift comes on.
    pit->fullBarrier = Empty(w, "FullBarrier", site);
    GameObject* rails = Empty(w, "CutOffBarrier", site);
    const float y = 0.6f;
    // The rails show as a fence, so the player sees the way in: the gap over the ladder, marked
    // by an arrow on the ground.
    const Vec3 railSize[] = {{2 * h + 0.8f, 1.2f, 0.4f}, {0.4f, 1.2f, 2 * h}, {0.4f, 1.2f, 2 * h},
                             {1.6f + 0.4f, 1.2f, 0.4f},  {7.0f, 1.2f, 0.4f},  {1.2f, 1.2f, 0.4f}};
    const Vec3 railAt[] = {{0.0f, y, -h - 0.2f}, {-h - 0.2f, y, 0.0f}, {h + 0.2f, y, 0.0f},
                           {-7.2f, y, h + 0.2f}, {-0.5f, y, h + 0.2f}, {7.6f, y, h + 0.2f}};
    const char* railName[] = {"RailFront", "RailLeft", "RailRight", "RailBackL", "RailBackM", "RailBackR"};
    for (size_t i = 0; i < std::size(railAt); ++i)
        Fence(w, Solid(w, railName[i], rails->transform(), railAt[i], railSize[i])->gameObject(),
              railSize[i]);
    LadderWayIn(w, rails->transform(), {-5.0f, 0.0f, h + 1.7f});
    rails->SetActive(false);
    pit->cutOffBarrier = rails;
    const Vec3 cornerSize{4.0f, 1.2f, 0.4f};
    BoxCollider* corner = Solid(w, "LiftCorner", site, {5.0f, y, h + 0.2f}, cornerSize);
    Fence(w, corner->gameObject(), cornerSize);
    pit->frontRightCollider = corner->gameObject();
}

// The shaft's walls, down past the deepest the pit goes; on once digging has begun.
// The shaft's walls are stacked from pieces this tall: a single box 2010 tall and 2 thick gives
// the physics contacts so far off that a digger running into a corner of the shaft was thrown
// through the wall, up or down by tens of units, and left outside the pit for good.
constexpr float SHAFT_WALL_PIECE = 50.0f;

GameObject* BuildShaftWalls(World& w, Transform* site) {
    GameObject* walls = Empty(w, "SideColliders", site);
    const float h = L::PIT_HALF, d = L::SHAFT_DEPTH, t = 2.0f;
    const int pieces = static_cast<int>(std::ceil(d / SHAFT_WALL_PIECE));
    const float tall = d / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
        const float y = -2.0f - tall * (static_cast<float>(i) + 0.5f);  // under the turf's own solid edge
        Solid(w, "WallFront", walls->transform(), {0.0f, y, -h - t * 0.5f}, {2 * h + 2 * t, tall, t});
        Solid(w, "WallBack", walls->transform(), {0.0f, y, h + t * 0.5f}, {2 * h + 2 * t, tall, t});
        Solid(w, "WallLeft", walls->transform(), {-h - t * 0.5f, y, 0.0f}, {t, tall, 2 * h});
        Solid(w, "WallRight", walls->transform(), {h + t * 0.5f, y, 0.0f}, {t, tall, 2 * h});
    }
    walls->SetActive(false);
    return walls;
}

void BuildGround(World& w, Transform* site, game::Level* level) {
    const float x0 = -L::HALF_WIDTH, x1 = L::HALF_WIDTH, z0 = L::FRONT, z1 = L::BACK, h = L::PIT_HALF;
    // The turf: a thin ring on top, solid two units down so the first layer's sides are walled.
    GameObject* turfGo = Empty(w, "Turf", site);
    level->turfRenderer = turfGo->AddComponent<MeshRenderer>();
    level->turfRenderer->mesh = MergedBoxes("Turf", Ring(x0, x1, z0, z1, h, -0.1f, 0.0f));
    level->turfMaterial = Look("Turf", nullptr);
    GameObject* ground = Empty(w, "GroundColliders", site);
    for (const Slab& s : Ring(x0, x1, z0, z1, h, -2.0f, 0.0f))
        Solid(w, "Ground", ground->transform(), s.center, s.size);
    // The earth: the shaft's walls and the site's cliffs, far down.
    GameObject* earthGo = Empty(w, "Earth", site);
    level->earthRenderer = earthGo->AddComponent<MeshRenderer>();
    std::vector<Slab> earth = Ring(x0, x1, z0, z1, h, -40.0f, -0.1f);
    for (const Slab& s : Ring(-h - 2.0f, h + 2.0f, -h - 2.0f, h + 2.0f, h, -L::SHAFT_DEPTH, -40.0f))
        earth.push_back(s);
    level->earthRenderer->mesh = MergedBoxes("Earth", earth);
    level->earthMaterial = Look("Earth", nullptr);

    // The edges: the front and back always closed; left and right closed round the bridge
    // openings, whose own walls open with the site and its bridge.
    const float wallH = 4.0f, y = wallH * 0.5f, t = 1.0f;
    GameObject* edges = Empty(w, "Edges", site);
    Solid(w, "EdgeFront", edges->transform(), {0.0f, y, z0 - t * 0.5f}, {2 * L::HALF_WIDTH, wallH, t});
    Solid(w, "EdgeBack", edges->transform(), {0.0f, y, z1 + t * 0.5f}, {2 * L::HALF_WIDTH, wallH, t});
    const float openLo = L::BRIDGE_Z - L::BRIDGE_WIDTH * 0.5f, openHi = L::BRIDGE_Z + L::BRIDGE_WIDTH * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (L::HALF_WIDTH + t * 0.5f);
        Solid(w, "EdgeSide", edges->transform(), {x, y, (z0 + openLo) * 0.5f}, {t, wallH, openLo - z0});
        Solid(w, "EdgeSide", edges->transform(), {x, y, (openHi + z1) * 0.5f}, {t, wallH, z1 - openHi});
    }
    level->levelLeftCollider = Solid(w, "LevelLeftWall", site, {-L::HALF_WIDTH - t * 0.5f, y, L::BRIDGE_Z},
                                     {t, wallH, L::BRIDGE_WIDTH})
                                   ->gameObject();
    level->levelRightCollider = Solid(w, "LevelRightWall", site, {L::HALF_WIDTH + t * 0.5f, y, L::BRIDGE_Z},
                                      {t, wallH, L::BRIDGE_WIDTH})
                                    ->gameObject();
}

// The bridge over the gap to the next site: its deck is solid from the start (the right wall
// keeps the character off it until it is built); its planks fall into place one by one.
void BuildBridge(World& w, Transform* site, game::Level* level) {
    const float gap = L::GAP;
    GameObject* go = Empty(w, "Bridge", site, {L::HALF_WIDTH, 0.0f, L::BRIDGE_Z});
    auto* bridge = go->AddComponent<game::Bridge>();
    GameObject* colliders = Empty(w, "BridgeColliders", go->transform());
    Solid(w, "Deck", colliders->transform(), {gap * 0.5f, -0.25f, 0.0f}, {gap + 2.0f, 0.5f, L::BRIDGE_WIDTH});
    Solid(w, "RailL", colliders->transform(), {gap * 0.5f, 1.0f, -L::BRIDGE_WIDTH * 0.5f - 0.2f},
          {gap, 2.0f, 0.4f});
    Solid(w, "RailR", colliders->transform(), {gap * 0.5f, 1.0f, L::BRIDGE_WIDTH * 0.5f + 0.2f},
          {gap, 2.0f, 0.4f});
    bridge->collidersGO = colliders;
    const float pitch = gap / L::BRIDGE_PLANKS;
    for (int i = 0; i < L::BRIDGE_PLANKS; ++i) {
        auto* plank =
            Visual(w, "Plank", go->transform(), {pitch * (static_cast<float>(i) + 0.5f), -0.1f, 0.0f},
                   {pitch * 0.9f, 0.2f, L::BRIDGE_WIDTH}, i % 2 ? Looks().wood : Looks().darkWood);
        plank->gameObject()->SetActive(false);
        bridge->bridgeWoodPieces.push_back(plank->transform());
    }
    for (float z : {-L::BRIDGE_WIDTH * 0.5f - 0.2f, L::BRIDGE_WIDTH * 0.5f + 0.2f}) {
        Visual(w, "PostIn", go->transform(), {0.0f, 0.8f, z}, {0.3f, 1.6f, 0.3f}, Looks().darkWood);
        Visual(w, "PostOut", go->transform(), {gap, 0.8f, z}, {0.3f, 1.6f, 0.3f}, Looks().darkWood);
    }
    // The pass points at its two ends tell the level manager when the character has crossed.
    auto* left = TriggerBox<game::BridgePassPoint>(w, "PassLeft", go->transform(), {1.0f, 1.0f, 0.0f},
                                                   {0.5f, 2.0f, L::BRIDGE_WIDTH});
    left->direction = game::BridgeDirection::LEFT;
    auto* right = TriggerBox<game::BridgePassPoint>(w, "PassRight", go->transform(), {gap - 1.0f, 1.0f, 0.0f},
                                                    {0.5f, 2.0f, L::BRIDGE_WIDTH});
    right->direction = game::BridgeDirection::RIGHT;
    level->bridge = bridge;
}

void PlaceCheckPoints(World& w, Transform* site, game::Level* level) {
    GameObject* holder = Empty(w, "CheckPoints", site);
    for (const CheckPointPlace& p : CHECKPOINTS) {
        auto* cp = Empty(w, p.name, holder->transform(), p.at)->AddComponent<game::SubmissionCheckPoint>();
        cp->earnMoney = p.earnMoney;
        cp->adsStation = p.adsStation;
        cp->unlock = p.unlock;
        cp->helperHub = p.helperHub;
        cp->petHub = p.petHub;
        cp->monument = p.monument;
        cp->unlockLevel = p.unlockLevel;
        if (p.earnMoney) cp->moneyEarnPerBone = PORTAL_PRICE_PER_BONE;
        DressCheckPoint(w, *cp);
        level->submissionCheckPoints.push_back(cp);
    }
}

// The helpers' delivery points lie inside the volumes where their hand-ins start: the middle of
// the earn-money station's selling pad (where the station itself stands), and of the science
// lab's donation pad beside its hall.
void PlaceHelperPoints(World& w, Transform* site, game::Level* level) {
    const auto local = [site](const Transform* t) { return site->InverseTransformPoint(t->position()); };
    level->aiStartPos = Empty(w, "AIStart", site, {-4.0f, 0.0f, -20.0f})->transform();
    const game::SubmissionCheckPoint* lab = level->GetMonumentCheckPoint();
    level->aiMonumentPos = Empty(w, "AIMonument", site, local(lab->buildCollider->transform()))->transform();
    level->aiMoneyPos =
        Empty(w, "AIMoney", site, local(level->GetEarnMoneyCheckPoint()->transform()))->transform();
    level->aiLadderPos = Empty(w, "AILadder", site, {-5.0f, 0.0f, L::PIT_HALF + 1.2f})->transform();
    level->aiLiftPos = Empty(w, "AILift", site, {5.0f, 0.0f, L::PIT_HALF + 1.2f})->transform();
}

// The surface helpers and pets walk on: everything solid near the ground of this site and its
// bridge, but nothing down in the pit (the pit has its own surface).
NavMeshSurface* SiteSurface(World& w, Transform* site) {
    auto* nav = Empty(w, "SiteNav", site)->AddComponent<NavMeshSurface>();
    nav->collectObjects = NavCollectObjects::Volume;
    const float x0 = -L::HALF_WIDTH, x1 = L::HALF_WIDTH + L::GAP;
    nav->center = {(x0 + x1) * 0.5f, 0.5f, (L::FRONT + L::BACK) * 0.5f};
    nav->size = {x1 - x0, 2.0f, L::BACK - L::FRONT};
    // Each site's surface meets the bridge of the site before it at its left edge; a walkable
    // link across that seam lets pets follow the character from one site to the next.
    auto* seam = Empty(w, "BridgeSeam", nav->transform())->AddComponent<NavMeshLink>();
    seam->startPoint = {x0 + 1.0f, 0.0f, L::BRIDGE_Z};
    seam->endPoint = {x0 - 1.5f, 0.0f, L::BRIDGE_Z};
    seam->width = L::BRIDGE_WIDTH - 1.0f;
    return nav;
}

// Once the character is down the shaft (below the first layer), anywhere on its floor, the camera
// stays over the shaft, this far inside its walls, and looks down it rather than at the back of
// its front wall, or at its far wall when the character digs the back row.
constexpr float SHAFT_CAMERA_MARGIN = 1.5f;
constexpr float SHAFT_CAMERA_TOP = -2.5f;

void ShaftCameraZone(World& w, Transform* site) {
    auto* zone = Empty(w, "ShaftCameraZone", site)->AddComponent<CameraZone>();
    const float across = 2 * L::PIT_HALF;
    const float bottom = -L::SHAFT_DEPTH - 2.0f;
    zone->center = {0.0f, (SHAFT_CAMERA_TOP + bottom) * 0.5f, 0.0f};
    zone->size = {across, SHAFT_CAMERA_TOP - bottom, across};
    zone->inset = SHAFT_CAMERA_MARGIN;
}

}  // namespace

GameObject* BuildDigSite(Transform* parent) {
    World& w = *World::Current();
    GameObject* site = w.CreateObject("DigSite", parent);
    auto* level = site->AddComponent<game::Level>();
    Transform* t = site->transform();

    BuildGround(w, t, level);
    game::DirtArea* pit = BuildPit(w, t, level);
    BuildFrames(w, t, pit);
    pit->sideColliders = BuildShaftWalls(w, t);
    pit->ladderItems = Empty(w, "LadderItems", t);
    BuildLadder(w, t, pit, pit->ladderItems);
    pit->ladderItems->SetActive(false);
    BuildLift(w, t, pit);
    pit->depthText = DepthSign(w, t);
    pit->nextLevelFlashIMG = FlashImage(w, t);
    PlaceCheckPoints(w, t, level);
    // Bones sent through the portal fly to the station's dinosaur on its plinth.
    BuildPortal(w, pit, level->GetEarnMoneyCheckPoint()->dinoMoneySpawnPoint);
    BuildBridge(w, t, level);
    PlaceHelperPoints(w, t, level);
    level->myNav.push_back(SiteSurface(w, t));
    ShaftCameraZone(w, t);
    return site;
}

TemplateRef DigSiteTemplate() {
    static const TemplateRef t = std::make_shared<const Template>(BuildDigSite);
    return t;
}

void SetUpDigSites(World& world, game::LevelManager& levels) {
    levels.levelPrefab = DigSiteTemplate();
    levels.levelDatas = SiteLevelDatas();
    // The first four layers teach bones and bring the first gold layer; from depth 5 on a layer
    // the character finishes may come back as a gem layer (a quarter of those the gold roll
    // passes over). A gem layer of 8 x 8 blocks holds about 40 gems, and a 3-layer stack digs it
    // two layers after it was rolled, so the first pet roll (10 gems) usually comes by layer 12.
    levels.gemLayerStartDepth = 5;
    GameObject* first = world.Instantiate(*levels.levelPrefab);
    levels.activeLevelArea.push_back(first->GetComponent<game::Level>());
}

}  // namespace bf::content
