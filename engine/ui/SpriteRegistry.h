#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace bf {

// The icons and pictures the UI knows by name: images take them, and labels show them inline
// with <sprite name=...>. Registering a name again replaces the picture.
class SpriteRegistry {
  public:
    static void Register(SpriteRef sprite);
    static SpriteRef Find(std::string_view name);
    static bool Contains(std::string_view name) { return Find(name) != nullptr; }
    static std::vector<std::string> Names();
    static void Clear();
};

}  // namespace bf
