#pragma once
#include "engine/render/Texture.h"

namespace bf::game {

// The textures that dress a dig site. A copy shares them.
struct LevelTextureData {
    TextureRef darkDirtTexture;    // blocks with darkDirt set
    TextureRef grassTexture;       // every block until it first receives contents
    TextureRef lightDirtTexture;   // blocks with darkDirt clear
    TextureRef earthTexure;        // the site's earth
    TextureRef frameDLTexture;     // the pit's dark front wall
    TextureRef frameLDTexture;     // the pit's light front wall
    TextureRef levelCoverTexture;  // the pit's top frame
    TextureRef levelTurfTexture;   // the site's turf
    TextureRef boneTexture;        // bones once dug out
    TextureRef undugBoneTexture;   // bones still inside a block
};

}  // namespace bf::game
