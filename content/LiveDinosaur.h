#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace bf::content {

// The live dinosaurs the science labs release, one kind per site like the bone dinosaurs: a
// long-necked sauropod, a big-headed theropod, a horned ceratopsian and a plated stegosaur, in
// the flesh. Each is a procedural model with an animator of three clips: "Roar" (head thrown up,
// jaw open; its end raises the "EndRoar" event), "Idle" (breathing, tail and head swaying) and
// "Walk" (legs swinging in their gait). The model faces the root's forward axis, so the
// dinosaur walks the way it looks. Its root carries the DinosaurAI.
TemplateRef LiveDinosaurTemplate(int site);
// The skin colour of site `site`'s dinosaur (the lab's model fills up in it too).
Color LiveDinosaurSkin(int site);
// The clips' lengths.
inline constexpr float ROAR_SECONDS = 1.6f;
inline constexpr float WALK_CYCLE_SECONDS = 0.9f;
inline constexpr float IDLE_CYCLE_SECONDS = 2.6f;
// The live dinosaur is this much smaller than its skeleton, so it fits its pen.
inline constexpr float LIVE_DINOSAUR_SCALE = 0.7f;

// The codex picture of the live dinosaur: the same model seen from the side.
SpriteRef LiveDinosaurPicture(int site);

// A shape of a side view (x along the body, y up, in the model's units).
struct PictureShape {
    enum class Kind { Box, Ellipse, Triangle };
    Kind kind = Kind::Box;
    Vec2 center{0.0f};
    Vec2 size{1.0f};
    float degrees = 0;  // turned counter-clockwise about its centre
    Color color{1.0f};
};
// Paints the shapes, fitted into a square picture with a margin and a dark edge round the
// whole figure, into a sprite of its own.
SpriteRef PaintSidePicture(const std::string& name, const std::vector<PictureShape>& shapes);

}  // namespace bf::content
