/*
 * Keeps one renderer's overrides apart from its shared material and works out the values to draw
 * with. The setters store an override after Expect has accepted the property name; the getters
 * prefer it, then the material, then a neutral default. Enabling and disabling enter and remove
 * the component in the world's Renderer.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace bf {

namespace {
bool Expect(const MeshRenderer& r, std::string_view property, std::string_view wanted) {
    if (property == wanted) return true;
    Log::Warning("MeshRenderer on '{}' has no property '{}' of this kind", r.gameObject()->name, property);
    return false;
}
}  // namespace

bool MeshRenderer::SetColor(std::string_view property, const Color& c) {
    if (!Expect(*this, property, Material::COLOR)) return false;
    colorOverride_ = c;
    return true;
}

// A null texture is still an override: it hides the material's texture instead of falling back to
// it. Only ClearPropertyOverrides brings the material's texture back.
bool MeshRenderer::SetTexture(std::string_view property, TextureRef t) {
    if (!Expect(*this, property, Material::MAIN_TEX)) return false;
    textureOverride_ = std::move(t);
    return true;
}

bool MeshRenderer::SetTextureOffset(std::string_view property, const Vec2& offset) {
    if (!Expect(*this, property, Material::MAIN_TEX)) return false;
    offsetOverride_ = offset;
    return true;
}

void MeshRenderer::ClearPropertyOverrides() {
    colorOverride_.reset();
    textureOverride_.reset();
    offsetOverride_.reset();
}

Color MeshRenderer::color() const {
    if (colorOverride_) return *colorOverride_;
    return material ? material->color : Colors::WHITE;
}

Texture* MeshRenderer::texture() const {
    if (textureOverride_) return textureOverride_->get();
    return material ? material->mainTexture.get() : nullptr;
}

Vec2 MeshRenderer::textureOffset() const {
    if (offsetOverride_) return *offsetOverride_;
    return material ? material->mainTextureOffset : Vec2(0.0f);
}

// Scale has no override, so it comes from the material alone.
Vec2 MeshRenderer::textureScale() const {
    return material ? material->mainTextureScale : Vec2(1.0f);
}

Bounds MeshRenderer::worldBounds() const {
    // Without a mesh the bounds shrink to a point at the object's position.
    if (!mesh) return Bounds{transform()->position(), Vec3(0.0f)};
    // Relies on the bounds from the mesh's last Apply, so vertices edited since then are not
    // counted.
    return mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    gameObject()->world()->Get<Renderer>().Register(this);
}
void MeshRenderer::OnDisable() {
    if (Renderer* r = gameObject()->world()->TryGet<Renderer>()) r->Unregister(this);
}

}  // namespace bf
