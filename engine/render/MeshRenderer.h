#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace bf {

// Draws a mesh with a material at its object's transform. A composed model is an object with
// several renderers under one root. Overrides of "_Color", "_MainTex" and its offset apply to
// this renderer only and keep it in the same draw call as its material's other renderers
// (a texture override starts a call of its own).
class MeshRenderer : public Component {
  public:
    MeshRef mesh;
    MaterialRef material;
    // Casts a soft blob shadow on the ground under it.
    bool castShadows = false;

    bool SetColor(std::string_view property, const Color& c);
    bool SetTexture(std::string_view property, TextureRef t);
    bool SetTextureOffset(std::string_view property, const Vec2& offset);
    void ClearPropertyOverrides();

    // What it draws with: the overrides, else the material's values.
    Color color() const;
    Texture* texture() const;
    Vec2 textureOffset() const;
    Vec2 textureScale() const;

    Bounds worldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::optional<Color> colorOverride_;
    std::optional<TextureRef> textureOverride_;
    std::optional<Vec2> offsetOverride_;
};

}  // namespace bf
