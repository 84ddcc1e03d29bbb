#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"

namespace bf::game {
class CollectibleManager;
}

// The bones, coins and gems as a level designer sets them up: their procedural models and
// colliders, the two looks of a bone, the white overlay that pulses on a lying bone, the tints
// of coins and gems, and the pools that hand them out.
namespace bf::content {

// A bone's stacking height in a bag: the height of its box collider. Low, so that a full bag
// is a snug pile on the digger's back rather than a tower that hides it.
inline constexpr float BONE_STACK_HEIGHT = 0.125f;

// The bone freshly dug out (clean ivory) and still in the dirt (earthy). Made once, shared;
// the dig sites put them in their texture data.
TextureRef DugBoneTexture();
TextureRef UndugBoneTexture();

// The templates the collectible manager makes its objects from.
TemplateRef BoneTemplate();
TemplateRef CoinTemplate();
TemplateRef GemTemplate();

// Fills in the manager: its three templates and its holder (a child of its object, so pooled
// objects stay with it across scene loads).
void SetUpCollectibleManager(World& world, game::CollectibleManager& manager);

}  // namespace bf::content
