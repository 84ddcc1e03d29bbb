/*
 * Resolves a material's draw queue and gives access by property name to its public fields. Each
 * named setter or getter first passes through Expect, which accepts one name per kind of value and
 * logs any other; nothing is changed on a refusal.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace bf {

namespace {
bool Expect(std::string_view owner, std::string_view property, std::string_view wanted) {
    if (property == wanted) return true;
    Log::Warning("Material '{}' has no property '{}' of this kind", owner, property);
    return false;
}
}  // namespace

// Any negative queue counts as unset, while 0 is a real choice. A Transparent material left at -1
// gives 3000.
int Material::EffectiveRenderQueue() const {
    if (renderQueue >= 0) return renderQueue;
    return transparent() ? QUEUE_TRANSPARENT : QUEUE_OPAQUE;
}

bool Material::SetColor(std::string_view property, const Color& c) {
    if (!Expect(name, property, COLOR)) return false;
    color = c;
    return true;
}

// A refused name returns the clear colour, which a caller cannot tell from a material really set
// to it.
Color Material::GetColor(std::string_view property) const {
    return Expect(name, property, COLOR) ? color : Colors::CLEAR;
}

bool Material::SetTexture(std::string_view property, TextureRef t) {
    if (!Expect(name, property, MAIN_TEX)) return false;
    mainTexture = std::move(t);
    return true;
}

TextureRef Material::GetTexture(std::string_view property) const {
    return Expect(name, property, MAIN_TEX) ? mainTexture : nullptr;
}

bool Material::SetTextureOffset(std::string_view property, const Vec2& offset) {
    if (!Expect(name, property, MAIN_TEX)) return false;
    mainTextureOffset = offset;
    return true;
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
    return Expect(name, property, MAIN_TEX) ? mainTextureOffset : Vec2(0.0f);
}

bool Material::SetTextureScale(std::string_view property, const Vec2& scale) {
    if (!Expect(name, property, MAIN_TEX)) return false;
    mainTextureScale = scale;
    return true;
}

}  // namespace bf
