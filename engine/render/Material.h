#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace bf {

// How a material is shaded:
//   Lit: the directional light and the ambient light, opaque;
//   Unlit: its own colour, opaque;
//   Transparent: its own colour with alpha blending, drawn after every opaque object.
enum class ShaderKind { Lit, Unlit, Transparent };

// The look of a surface. Shared by many renderers (they are drawn together); a renderer that
// needs its own colour, texture or texture offset overrides them on itself.
class Material {
  public:
    static constexpr int QUEUE_OPAQUE = 2000;
    static constexpr int QUEUE_TRANSPARENT = 3000;
    // The property names the game uses.
    static constexpr std::string_view MAIN_TEX = "_MainTex";
    static constexpr std::string_view COLOR = "_Color";

    explicit Material(std::string name = {}, ShaderKind shader = ShaderKind::Lit)
        : name(std::move(name)), shader(shader) {}

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color = Colors::WHITE;
    TextureRef mainTexture;
    Vec2 mainTextureOffset{0.0f};
    Vec2 mainTextureScale{1.0f};
    // Opaque queues (below QUEUE_TRANSPARENT) draw first; transparent ones after, in queue order.
    // -1 takes the shader's own queue.
    int renderQueue = -1;

    int EffectiveRenderQueue() const;
    bool transparent() const { return shader == ShaderKind::Transparent; }

    // Named properties, for callers that work by name. Unknown names are refused with a log line.
    bool SetColor(std::string_view property, const Color& c);
    Color GetColor(std::string_view property) const;
    bool SetTexture(std::string_view property, TextureRef t);
    TextureRef GetTexture(std::string_view property) const;
    bool SetTextureOffset(std::string_view property, const Vec2& offset);
    Vec2 GetTextureOffset(std::string_view property) const;
    bool SetTextureScale(std::string_view property, const Vec2& scale);
    bool HasProperty(std::string_view property) const { return property == MAIN_TEX || property == COLOR; }
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace bf
