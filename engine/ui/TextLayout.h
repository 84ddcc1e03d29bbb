#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace bf {

class Font;

enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

// Places the items of a label in a rectangle: lines broken at spaces (or inside a word longer
// than the line), each line as tall as its largest text, aligned as asked.
class TextLayout {
  public:
    struct Settings {
        Rect rect;  // the label's rectangle, in its local frame
        TextAlignment alignment = TextAlignment::Center;
        bool wordWrap = true;
        float lineSpacing = 1.0f;  // a multiple of each line's natural height
    };
    struct PlacedGlyph {
        char32_t cp;
        Vec2 pen;  // on the baseline, local frame
        float size;
        bool hasColor;
        Color color;
    };
    struct PlacedSprite {
        std::string name;
        Rect rect;  // local frame
    };
    struct Result {
        std::vector<PlacedGlyph> glyphs;
        std::vector<PlacedSprite> sprites;
        int lines = 0;
        Vec2 size{0.0f};  // width of the widest line, height of all lines
    };

    // The width-to-height ratio of an inline icon (1 when unknown).
    using SpriteAspect = std::function<float(std::string_view name)>;

    // `font` may be null: then fallback metrics place the text (nothing is drawn).
    static Result Layout(const std::vector<RichTextItem>& items, const Font* font, const Settings& settings,
                         const SpriteAspect& aspect = {});

    // Inline icons stand this high, in em of the text around them, centred this far above the
    // baseline, followed by this much space.
    static constexpr float SPRITE_HEIGHT = 1.0f;
    static constexpr float SPRITE_CENTER = 0.36f;
    static constexpr float SPRITE_GAP = 0.05f;

    // UTF-8 to code points; bad bytes come out as U+FFFD.
    static std::u32string DecodeUtf8(std::string_view s);
};

}  // namespace bf
