/*
 * Turns a label's string and settings into textured rectangles. Items splits the text, TextLayout
 * places the pieces, and Populate draws the placed result, which layout() keeps until its Key
 * differs. The label's own colour and tint are applied only in Populate, so changing them does not
 * lay the text out again.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteRegistry.h"

namespace bf {

namespace {
float SpriteAspect(std::string_view name) {
    SpriteRef s = SpriteRegistry::Find(name);
    if (!s || !s->texture) return 1.0f;
    Vec2 px = Vec2(static_cast<float>(s->texture->width()), static_cast<float>(s->texture->height())) *
              glm::abs(s->uvMax - s->uvMin);
    return px.y > 0 ? px.x / px.y : 1.0f;
}
}  // namespace

const Font* Text::activeFont() const {
    return font ? font.get() : Font::Default().get();
}

std::vector<RichTextItem> Text::Items() const {
    if (richText) return RichText::Parse(text, fontSize, SpriteRegistry::Contains);
    // Plain labels still break lines at line feeds.
    std::vector<RichTextItem> items;
    // Empty pieces make no text item: two line feeds between "a" and "b" give a, break, break, b.
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        RichTextItem it;
        it.size = fontSize;
        it.text = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!it.text.empty()) items.push_back(it);
        if (nl == std::string::npos) break;
        RichTextItem br;
        br.kind = RichTextItem::Kind::LineBreak;
        br.size = fontSize;
        items.push_back(br);
        start = nl + 1;
    }
    return items;
}

const TextLayout::Result& Text::layout() const {
    // Every setting the layout depends on belongs in Key; one left out would keep a stale result
    // after it changes.
    Key k{text, fontSize, alignment, richText, wordWrap, lineSpacing, activeFont(), rectTransform()->rect()};
    if (!cached_ || !(k == key_)) {
        TextLayout::Settings st{k.rect, alignment, wordWrap, lineSpacing};
        layout_ = TextLayout::Layout(Items(), k.font, st, SpriteAspect);
        key_ = std::move(k);
        cached_ = true;
    }
    return layout_;
}

Vec2 Text::GetPreferredSize() const {
    TextLayout::Settings st{Rect{}, alignment, false, lineSpacing};
    return TextLayout::Layout(Items(), activeFont(), st, SpriteAspect).size;
}

std::string Text::plainText() const {
    return richText ? RichText::StripTags(text, SpriteRegistry::Contains) : text;
}

void Text::Populate(UIMesh& mesh) const {
    const TextLayout::Result& r = layout();
    Font* f = const_cast<Font*>(activeFont());
    Color base = drawColor();
    // Raster at about the size the text has on screen; world-space text has no fixed size on
    // screen, so it uses one generous size.
    Canvas* canvas = Canvas::RootOf(gameObject());
    bool inWorld = canvas && canvas->renderMode() == Canvas::RenderMode::WorldSpace;
    float pixelsPerUnit = std::abs(transform()->lossyScale().y);
    for (const TextLayout::PlacedSprite& s : r.sprites) {
        SpriteRef sprite = SpriteRegistry::Find(s.name);
        if (!sprite) continue;
        mesh.SetTexture(sprite->texture.get());
        mesh.AddRect(s.rect.min, s.rect.max(), sprite->uvMin, sprite->uvMax,
                     Color(tint.r, tint.g, tint.b, base.a));
    }
    // Icons need no font, so they are added before this return.
    if (!f) return;
    for (const TextLayout::PlacedGlyph& g : r.glyphs) {
        // The raster size only goes into the choice of picture; position and extent below scale
        // with g.size, so the layout stays the same.
        const Font::Glyph* pic = f->GetGlyph(g.cp, inWorld ? WORLD_RASTER_SIZE : g.size * pixelsPerUnit);
        if (!pic) continue;
        // A colour from the markup replaces the label's rgb, but the label's alpha still applies.
        Color c = g.hasColor ? g.color * tint * Color(1, 1, 1, color.a) : base;
        Vec2 lo = g.pen + pic->offset * g.size;
        mesh.SetTexture(pic->texture);
        mesh.AddRect(lo, lo + pic->size * g.size, pic->uvMin, pic->uvMax, c);
    }
}

}  // namespace bf
