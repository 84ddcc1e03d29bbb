#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/core/EarnMoneyDinoData.h"

namespace bf::content {

// The heights of a bone dinosaur's fill marker, in the model's own units from its feet: empty,
// at the knees (where the first bone starts the fill), and over the top of its head.
struct BoneDinosaurFill {
    float start = 0;
    float knee = 0;
    float top = 0;
};

// A bone dinosaur of the earn-money stations: a skeleton of upright bone blocks standing on
// its feet at the model's origin, with a fill marker (its DinosaurController's quad). Each
// site has its own: a long-necked sauropod, a big-headed theropod, a horned ceratopsian and a
// plated stegosaur.
TemplateRef BoneDinosaurTemplate(int site);
// Which of the four kinds site `site`'s dinosaur is: 0 sauropod, 1 theropod, 2 ceratopsian,
// 3 stegosaur (sites past the fourth start the round again).
inline int DinosaurKind(int site) {
    return ((site % 4) + 4) % 4;
}
BoneDinosaurFill BoneDinosaurFillHeights(int site);
// Site `site`'s record of its bone dinosaur: the model and its fill heights.
game::EarnMoneyDinoData BoneDinosaurRecord(int site);

// The blocks of site `site`'s skeleton (centre, size) in the model's frame: x from tail to head,
// y up from the feet.
struct DinosaurBlock {
    Vec3 center;
    Vec3 size;
};
std::vector<DinosaurBlock> BoneDinosaurBlocks(int site);
// Site `site`'s dinosaur in the science lab: the same skeleton dressed in living colour as the
// DNA builds it up from the knees, a faint green hologram above the cut.
TemplateRef LabDinosaurTemplate(int site);
BoneDinosaurFill LabDinosaurFillHeights(int site);
// The codex picture of the bone dinosaur: its skeleton seen from the side.
SpriteRef BoneDinosaurPicture(int site);

// Shows a model of axis-aligned blocks cut at its fill marker's height, as a cross-section:
// every block is solid below the cut and a faint ghost above it, and a glowing plane marks
// the cut while the model is partly filled. Blocks hang straight from the model's root and are
// not turned, so the cut of each is exact.
class CrossSectionCut : public Component {
  public:
    struct Piece {
        Transform* solid = nullptr;
        Transform* ghost = nullptr;
        Vec3 center{0.0f};  // in the root's frame
        Vec3 size{1.0f};
    };

    Transform* marker = nullptr;     // the fill marker, a child of the root
    GameObject* cutPlane = nullptr;  // shown at the cut while it crosses the model
    std::vector<Piece> pieces;
    float bottom = 0;  // the model's lowest and highest points
    float top = 0;

    void Start() override;
    void LateUpdate() override;
    // Cuts every block at height `y` of the root's frame.
    void Cut(float y);
    float cutHeight() const { return lastCut; }

  private:
    float lastCut = -1e30f;
};

}  // namespace bf::content
