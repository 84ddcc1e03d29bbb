/*
 * Builds four kinds of dinosaur from axis-aligned boxes and shows them partly filled. A site
 * number picks a function that lists the boxes of one skeleton, and that list feeds the models,
 * the fill heights, the block list and the codex picture, so they agree on the shape. In a model
 * each box becomes a solid and a ghost block, and a marker object's local height says where one
 * gives way to the other. DinosaurController and CrossSectionCut share that marker: the cut
 * compares its height with the last one in LateUpdate and reshapes the blocks when it has changed.
 */
#include "content/BoneDinosaur.h"

#include <string>
#include <utility>

#include <algorithm>
#include <memory>

#include "content/LiveDinosaur.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTexture.h"
#include "game/checkpoints/DinosaurController.h"

namespace bf::content {

namespace {

// One block of a skeleton: its centre and size in the model's frame (x runs from tail to head,
// y up from the feet, z across).
struct Bone {
    Vec3 center;
    // Full extents, not half: a block reaches size / 2 to either side of its centre.
    Vec3 size;
};

struct Skeleton {
    std::vector<Bone> bones;
    // Kept by hand equal to the kneeY passed to Leg, so a change to one needs the other.
    float knee = 0;  // where the fill starts once bones come in

    void Add(const Vec3& c, const Vec3& s) { bones.push_back({c, s}); }
    // A leg standing at (x, z): foot, shin up to the knee, knee cap, thigh up to the hip.
    void Leg(float x, float z, float kneeY, float hipY, float thick) {
        // The foot spans y 0 to 0.12, which puts the model's lowest point at 0. It is shifted
        // forward so that its heel lines up with the back of the shin and the toes stick out
        // towards the head.
        Add({x + thick * 0.4f, 0.06f, z}, {thick * 1.8f, 0.12f, thick * 1.3f});
        // The shin starts on top of the foot, so kneeY must exceed 0.12 or its height turns
        // negative.
        Add({x, (0.12f + kneeY) * 0.5f, z}, {thick, kneeY - 0.12f, thick});
        Add({x, kneeY + 0.04f, z}, {thick * 1.25f, 0.1f, thick * 1.25f});
        // The thigh runs from kneeY + 0.1 to hipY, so hipY has to be more than 0.1 above the knee.
        // With knee 0.9 and hip 1.8 it covers 1.0 to 1.8.
        Add({x, (kneeY + 0.1f + hipY) * 0.5f, z}, {thick * 1.2f, hipY - kneeY - 0.1f, thick * 1.2f});
    }
    // A row of vertebrae from `from` to `to`, shrinking from size a to size b.
    void Vertebrae(const Vec3& from, const Vec3& to, int n, float a, float b) {
        for (int i = 0; i < n; ++i) {
            // Both ends get a vertebra; a single one sits at `from` and avoids dividing by zero.
            const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
            const float s = a + (b - a) * t;
            Add(from + (to - from) * t, {s * 1.15f, s, s});
        }
    }
    // Ribs hanging from the spine at height y: each pair an outer bar down the flank and an
    // inner bar curling under the belly.
    void Ribs(float x0, float x1, int n, float y, float depth, float halfWidth) {
        for (int i = 0; i < n; ++i) {
            // The divisor is at least 1, so a single pair lands at x0.
            const float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(std::max(n - 1, 1));
            for (float side : {-1.0f, 1.0f}) {
                // The outer bar covers the top 70% of the depth and the inner one 67% to 97%, so
                // the two overlap slightly and leave no gap between them.
                Add({x, y - depth * 0.35f, side * halfWidth}, {0.07f, depth * 0.7f, 0.07f});
                Add({x, y - depth * 0.82f, side * halfWidth * 0.6f}, {0.07f, depth * 0.3f, 0.07f});
            }
        }
    }
};

// The long-necked four-legged browser of the first site.
Skeleton Sauropod() {
    Skeleton s;
    s.knee = 0.9f;
    for (float x : {-1.2f, 1.2f})
        for (float z : {-0.45f, 0.45f}) s.Leg(x, z, 0.9f, 1.8f, 0.26f);
    s.Add({-1.2f, 1.95f, 0.0f}, {0.8f, 0.35f, 1.1f});  // hips
    s.Add({1.2f, 1.95f, 0.0f}, {0.6f, 0.3f, 1.0f});    // shoulders
    s.Vertebrae({-1.6f, 2.25f, 0.0f}, {1.7f, 2.25f, 0.0f}, 12, 0.26f, 0.26f);
    // Spines stand on the vertebrae above: 12 over a length of 3.3 are 0.3 apart, so the count,
    // start and step here must follow that row.
    for (int i = 0; i < 12; ++i)
        s.Add({-1.6f + 0.3f * static_cast<float>(i), 2.47f, 0.0f}, {0.08f, 0.2f, 0.08f});
    s.Ribs(-0.8f, 0.9f, 6, 2.15f, 0.95f, 0.5f);
    s.Vertebrae({1.95f, 2.4f, 0.0f}, {3.15f, 3.35f, 0.0f}, 7, 0.25f, 0.17f);
    s.Add({3.45f, 3.5f, 0.0f}, {0.55f, 0.28f, 0.3f});    // skull
    s.Add({3.45f, 3.32f, 0.0f}, {0.45f, 0.08f, 0.22f});  // jaw
    s.Vertebrae({-1.95f, 2.15f, 0.0f}, {-4.2f, 0.9f, 0.0f}, 10, 0.25f, 0.1f);
    return s;
}

// The big-headed two-legged hunter of the second site.
Skeleton Theropod() {
    Skeleton s;
    s.knee = 0.95f;
    for (float z : {-0.38f, 0.38f}) s.Leg(-0.3f, z, 0.95f, 1.9f, 0.24f);
    s.Add({-0.3f, 2.05f, 0.0f}, {0.9f, 0.4f, 0.85f});  // hips
    s.Vertebrae({-0.8f, 2.3f, 0.0f}, {1.2f, 2.35f, 0.0f}, 8, 0.24f, 0.22f);
    s.Ribs(0.0f, 1.0f, 5, 2.2f, 0.75f, 0.38f);
    for (float z : {-0.3f, 0.3f}) {
        s.Add({1.2f, 1.8f, z}, {0.09f, 0.34f, 0.09f});  // the small arms
        s.Add({1.26f, 1.6f, z}, {0.16f, 0.06f, 0.06f});
    }
    s.Vertebrae({1.4f, 2.5f, 0.0f}, {1.7f, 2.85f, 0.0f}, 3, 0.22f, 0.2f);
    s.Add({2.2f, 3.05f, 0.0f}, {1.0f, 0.5f, 0.45f});    // skull
    s.Add({2.25f, 2.68f, 0.0f}, {0.9f, 0.12f, 0.36f});  // jaw
    for (int i = 0; i < 4; ++i)
        s.Add({1.95f + 0.18f * static_cast<float>(i), 2.78f, 0.0f}, {0.05f, 0.12f, 0.4f});
    s.Vertebrae({-0.9f, 2.2f, 0.0f}, {-3.6f, 1.45f, 0.0f}, 10, 0.24f, 0.09f);
    return s;
}

// The horned, frilled grazer of the third site.
Skeleton Ceratopsian() {
    Skeleton s;
    s.knee = 0.6f;
    for (float x : {-0.95f, 0.85f})
        for (float z : {-0.5f, 0.5f}) s.Leg(x, z, 0.6f, 1.2f, 0.28f);
    s.Add({-0.95f, 1.35f, 0.0f}, {0.8f, 0.35f, 1.15f});
    s.Add({0.85f, 1.3f, 0.0f}, {0.6f, 0.3f, 1.1f});
    s.Vertebrae({-1.25f, 1.6f, 0.0f}, {1.1f, 1.55f, 0.0f}, 9, 0.26f, 0.24f);
    s.Ribs(-0.6f, 0.6f, 5, 1.5f, 0.75f, 0.55f);
    s.Add({1.3f, 2.0f, 0.0f}, {0.12f, 1.2f, 1.3f});                                  // the frill
    s.Add({1.75f, 1.5f, 0.0f}, {0.8f, 0.5f, 0.5f});                                  // skull
    s.Add({2.25f, 1.35f, 0.0f}, {0.25f, 0.25f, 0.25f});                              // beak
    s.Add({2.12f, 1.85f, 0.0f}, {0.08f, 0.3f, 0.08f});                               // nose horn
    for (float z : {-0.18f, 0.18f}) s.Add({2.1f, 1.95f, z}, {0.55f, 0.08f, 0.08f});  // brow horns
    s.Vertebrae({-1.5f, 1.5f, 0.0f}, {-2.7f, 0.75f, 0.0f}, 6, 0.24f, 0.1f);
    return s;
}

// The plated, spiked browser of the fourth site.
Skeleton Stegosaur() {
    Skeleton s;
    // The hind legs' knee; the front legs are shorter and bend at 0.6, below the height where the
    // fill starts.
    s.knee = 0.8f;
    for (float z : {-0.45f, 0.45f}) {
        s.Leg(-0.9f, z, 0.8f, 1.7f, 0.28f);
        s.Leg(0.9f, z, 0.6f, 1.25f, 0.24f);
    }
    s.Add({-0.9f, 1.85f, 0.0f}, {0.8f, 0.35f, 1.0f});
    s.Add({0.9f, 1.4f, 0.0f}, {0.5f, 0.3f, 0.9f});
    s.Vertebrae({-1.3f, 2.05f, 0.0f}, {-0.3f, 2.2f, 0.0f}, 4, 0.25f, 0.25f);
    s.Vertebrae({0.0f, 2.1f, 0.0f}, {1.2f, 1.6f, 0.0f}, 5, 0.24f, 0.2f);
    s.Ribs(-0.6f, 0.7f, 5, 2.0f, 0.8f, 0.5f);
    // Two staggered rows of plates along the back.
    const float plates[][3] = {{-1.5f, 2.3f, 0.4f},  {-1.0f, 2.45f, 0.6f}, {-0.5f, 2.5f, 0.7f},
                               {0.0f, 2.45f, 0.65f}, {0.5f, 2.25f, 0.5f},  {1.0f, 1.95f, 0.35f}};
    for (int i = 0; i < 6; ++i) {
        const float* p = plates[i];
        // A plate's entry is x, base height and plate height, so its centre lies half its height
        // above the base: base 2.5 and height 0.7 give centre 2.85 and top 3.2. Even plates go to
        // one side of the spine and odd ones to the other.
        s.Add({p[0], p[1] + p[2] * 0.5f, i % 2 == 0 ? -0.08f : 0.08f}, {0.45f, p[2], 0.06f});
    }
    s.Vertebrae({1.45f, 1.45f, 0.0f}, {1.6f, 1.3f, 0.0f}, 2, 0.18f, 0.16f);
    s.Add({1.95f, 1.2f, 0.0f}, {0.5f, 0.22f, 0.24f});  // the small head
    s.Vertebrae({-1.6f, 1.95f, 0.0f}, {-3.1f, 1.0f, 0.0f}, 8, 0.22f, 0.1f);
    for (float z : {-0.2f, 0.2f})
        for (float x : {-2.85f, -3.1f}) s.Add({x, 1.25f, z}, {0.06f, 0.42f, 0.06f});  // tail spikes
    return s;
}

// The table's order must match the numbering of DinosaurKind, which also wraps the index into 0 to
// 3: site 5 gives the theropod, and -1 the stegosaur. The skeleton is built anew on each call.
Skeleton SkeletonOf(int site) {
    static Skeleton (*const kinds[])() = {Sauropod, Theropod, Ceratopsian, Stegosaur};
    return kinds[DinosaurKind(site)]();
}

// Highest upper face among the blocks, or 0 for an empty skeleton. For the sauropod it is the
// skull: 3.5 + 0.14 = 3.64.
float TopOf(const Skeleton& s) {
    float top = 0;
    for (const Bone& b : s.bones) top = std::max(top, b.center.y + b.size.y * 0.5f);
    return top;
}

// The three materials of a cut model: solid part, ghost part and cutting plane.
struct DinoLooks {
    MaterialRef bone, ghost, cut;
    DinoLooks() = default;
    DinoLooks(MaterialRef solid, MaterialRef above, MaterialRef plane)
        : bone(std::move(solid)), ghost(std::move(above)), cut(std::move(plane)) {}
    static DinoLooks Bones() {
        DinoLooks d;
        d.bone = std::make_shared<Material>("BoneDinosaur");
        d.bone->mainTexture = ProceduralTexture::Bone();
        d.bone->color = Color(0.97f, 0.93f, 0.82f, 1.0f);
        d.ghost = std::make_shared<Material>("BoneDinosaurGhost", ShaderKind::Transparent);
        d.ghost->color = Color(1.0f, 0.97f, 0.9f, 0.3f);
        d.cut = std::make_shared<Material>("BoneDinosaurCut", ShaderKind::Transparent);
        d.cut->color = Color(1.0f, 0.82f, 0.3f, 0.45f);
        return d;
    }
};
// Made on first use and shared by the bone dinosaurs, so recolouring one of these materials would
// show on them all.
const DinoLooks& Looks() {
    static const DinoLooks looks = DinoLooks::Bones();
    return looks;
}

// The lab's dinosaur: living colour below the cut, a green hologram above, a bright DNA line.
const DinoLooks& LabLooks(int site) {
    // One set per kind, built once. The loop must cover every value DinosaurKind can return, since
    // the lookup below is not range checked.
    static const std::vector<DinoLooks> looks = [] {
        std::vector<DinoLooks> out;
        for (int i = 0; i < 4; ++i) {
            auto solid = std::make_shared<Material>("LabDinosaur");
            solid->color = LiveDinosaurSkin(i);
            auto ghost = std::make_shared<Material>("LabDinosaurHologram", ShaderKind::Transparent);
            ghost->color = Color(0.35f, 1.0f, 0.6f, 0.28f);
            auto cut = std::make_shared<Material>("LabDinosaurDNA", ShaderKind::Transparent);
            cut->color = Color(0.45f, 1.0f, 0.7f, 0.4f);
            out.emplace_back(solid, ghost, cut);
        }
        return out;
    }();
    return looks[static_cast<size_t>(DinosaurKind(site))];
}

// The size goes into the local scale of a box primitive, which lets Cut shorten a block later by
// changing only its transform.
Transform* Block(Transform* parent, const char* name, const Bone& b, const MaterialRef& look) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(b.center);
    go->transform()->SetLocalScale(b.size);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Primitive(PrimitiveType::Box);
    r->material = look;
    return go->transform();
}

// Assembles the model around one marker, given both to the controller as its quad and to the cut.
// Blocks are direct children of the root and unrotated, because Cut works in the root's frame
// along y only.
GameObject* BuildCutDinosaur(int site, Transform* parent, const char* name, const DinoLooks& looks) {
    const Skeleton skeleton = SkeletonOf(site);
    GameObject* root = GameObject::Create(name, parent);
    auto* cut = root->AddComponent<CrossSectionCut>();
    auto* dino = root->AddComponent<game::DinosaurController>();
    GameObject* marker = GameObject::Create("FillMarker", root->transform());
    dino->quad = marker->transform();
    cut->marker = marker->transform();

    // Inverted bounds, so the first block replaces both corners.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Bone& b : skeleton.bones) {
        lo = glm::min(lo, b.center - b.size * 0.5f);
        hi = glm::max(hi, b.center + b.size * 0.5f);
        CrossSectionCut::Piece piece;
        piece.center = b.center;
        piece.size = b.size;
        // Solid and ghost start out as full-size copies in the same place; Cut then splits the
        // height between them.
        piece.solid = Block(root->transform(), "Bone", b, looks.bone);
        piece.ghost = Block(root->transform(), "BoneGhost", b, looks.ghost);
        cut->pieces.push_back(piece);
    }
    cut->bottom = lo.y;
    cut->top = hi.y;
    // The glowing cut: a thin sheet over the whole footprint, riding on the marker.
    const Vec3 middle = (lo + hi) * 0.5f;
    // Its y is 0 in the marker's frame, so it moves with the marker without further work. It
    // reaches 0.15 past the bounds on each side.
    cut->cutPlane =
        Block(marker->transform(), "FillLine",
              {Vec3(middle.x, 0.0f, middle.z), Vec3(hi.x - lo.x + 0.3f, 0.02f, hi.z - lo.z + 0.3f)},
              looks.cut)
            ->gameObject();
    // Must come after the pieces, bounds and plane are set. At height 0 all blocks are ghosts, and
    // the plane is hidden because the feet's underside is at 0 too.
    cut->Cut(0.0f);
    return root;
}

GameObject* BuildBoneDinosaur(int site, Transform* parent) {
    return BuildCutDinosaur(site, parent, "BoneDinosaur", Looks());
}

}  // namespace

TemplateRef BoneDinosaurTemplate(int site) {
    // The site is captured by value because the builder outlives this call.
    return std::make_shared<const Template>(
        [site](Transform* parent) { return BuildBoneDinosaur(site, parent); });
}

BoneDinosaurFill BoneDinosaurFillHeights(int site) {
    const Skeleton s = SkeletonOf(site);
    // The extra 0.05 carries a full marker past the head, so no ghost is left and the plane
    // disappears. The sauropod gets 0, 0.9 and 3.69.
    return {0.0f, s.knee, TopOf(s) + 0.05f};
}

std::vector<DinosaurBlock> BoneDinosaurBlocks(int site) {
    std::vector<DinosaurBlock> out;
    for (const Bone& b : SkeletonOf(site).bones) out.push_back({b.center, b.size});
    return out;
}

TemplateRef LabDinosaurTemplate(int site) {
    return std::make_shared<const Template>([site](Transform* parent) {
        GameObject* root = BuildCutDinosaur(site, parent, "LabDinosaur", LabLooks(site));
        // As big as the live dinosaur it becomes.
        root->transform()->SetLocalScale(Vec3(LIVE_DINOSAUR_SCALE));
        return root;
    });
}

BoneDinosaurFill LabDinosaurFillHeights(int site) {
    // No scaling is needed: the marker is a child of the scaled root, so its local heights stay in
    // the skeleton's units.
    return BoneDinosaurFillHeights(site);
}

// Painted once per kind and then reused, so sites 1 and 5 share a picture, named after whichever
// was asked for first. Dropping z gives the side view.
SpriteRef BoneDinosaurPicture(int site) {
    static std::vector<SpriteRef> pictures(4);
    SpriteRef& picture = pictures[static_cast<size_t>(DinosaurKind(site))];
    if (!picture) {
        std::vector<PictureShape> shapes;
        for (const Bone& b : SkeletonOf(site).bones)
            shapes.push_back({PictureShape::Kind::Box, Vec2(b.center), Vec2(b.size), 0.0f,
                              Color(0.97f, 0.93f, 0.82f, 1.0f)});
        picture = PaintSidePicture("codex_bones_" + std::to_string(site), shapes);
    }
    return picture;
}

game::EarnMoneyDinoData BoneDinosaurRecord(int site) {
    const BoneDinosaurFill fill = BoneDinosaurFillHeights(site);
    game::EarnMoneyDinoData d;
    d.startDinofillAmt = fill.start;
    d.kneeStartFill = fill.knee;
    d.maxDinofillAmt = fill.top;
    d.dinosaurSubmissionPrefab = BoneDinosaurTemplate(site);
    return d;
}

// ---------------------------------------------------------------- the cut

void CrossSectionCut::Start() {
    // The marker may have been moved since the model was built with a cut at 0.
    if (marker) Cut(marker->localPosition().y);
}

void CrossSectionCut::LateUpdate() {
    // An exact comparison works here, as lastCut holds the very value last read from the marker.
    if (marker && marker->localPosition().y != lastCut) Cut(marker->localPosition().y);
}

void CrossSectionCut::Cut(float y) {
    lastCut = y;
    // Shows the part of a block between heights a and b (nothing when it is empty).
    auto show = [](Transform* t, const Piece& p, float a, float b) {
        if (!t) return;
        const float h = b - a;
        // An empty part is switched off instead of being flattened to zero height. Its stale
        // transform does no harm, since the next cut that shows it computes both values from the
        // Piece.
        t->gameObject()->SetActive(h > 1e-4f);
        if (h <= 1e-4f) return;
        t->SetLocalPosition(Vec3(p.center.x, a + h * 0.5f, p.center.z));
        t->SetLocalScale(Vec3(p.size.x, h, p.size.z));
    };
    for (const Piece& p : pieces) {
        const float lo = p.center.y - p.size.y * 0.5f;
        const float hi = p.center.y + p.size.y * 0.5f;
        // Clamping covers all three cases: a block wholly above the cut gets no solid part, one
        // wholly below gets no ghost. A shin from 0.12 to 0.9 cut at 0.5 becomes a solid 0.38 high
        // centred at 0.31 and a ghost 0.4 high centred at 0.7.
        const float at = std::clamp(y, lo, hi);
        show(p.solid, p, lo, at);
        show(p.ghost, p, at, hi);
    }
    // Strict on both sides, so an empty or a full model shows no plane.
    if (cutPlane) cutPlane->SetActive(y > bottom && y < top);
}

}  // namespace bf::content
