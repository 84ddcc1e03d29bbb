#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace bf {

// A picture for the UI: a texture, or a rectangle of one, shown by images and inline text icons.
class Sprite {
  public:
    explicit Sprite(std::string name = {}, TextureRef texture = nullptr)
        : name(std::move(name)), texture(std::move(texture)) {}
    virtual ~Sprite() = default;

    std::string name;
    TextureRef texture;
    // The part of the texture shown, in uv (0, 0 top-left; 1, 1 bottom-right).
    Vec2 uvMin{0.0f, 0.0f};
    Vec2 uvMax{1.0f, 1.0f};
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace bf
