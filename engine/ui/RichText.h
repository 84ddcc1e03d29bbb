#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace bf {

// One piece of a parsed label: a run of text in one style, an inline icon, or a line break.
struct RichTextItem {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::string text;  // Text: UTF-8 without line breaks; Sprite: the icon's name
    bool hasColor = false;
    Vec4 color{1.0f};   // the colour in force when hasColor; otherwise the label's own colour
    float size = 0.0f;  // the font size in force
    bool operator==(const RichTextItem&) const = default;
};

// The label markup of the game:
//   <color=NAME> or <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA> ... </color>
//   <size=N> (font units), <size=N%> (of the label's size), <size=+N>/<size=-N>, <size=Nem> ... </size>
//   <sprite name=NAME> an inline icon (quotes around values are optional)
//   <br>, a line feed, or the two characters \n: a line break
// Tag names are case-insensitive and values may carry spaces or quotes at either end
// (<size= 85>, <color="green>). Closing tags close the innermost open tag of their own kind,
// so </size></color> after <color><size> works. Anything that is not a well-formed, known
// tag (an unknown name, a bad value, a closing tag with nothing open, a '<' without '>',
// an icon that `spriteExists` does not know) is shown as the plain text it is.
class RichText {
  public:
    using SpriteExists = std::function<bool(std::string_view name)>;

    static std::vector<RichTextItem> Parse(std::string_view text, float baseSize,
                                           const SpriteExists& spriteExists = {});
    // The text with every well-formed tag removed and line breaks as '\n'.
    static std::string StripTags(std::string_view text, const SpriteExists& spriteExists = {});

    // A colour by name (black, blue, green, orange, purple, red, white, yellow, grey/gray,
    // cyan, magenta, brown) or by hex (#RGB, #RGBA, #RRGGBB, #RRGGBBAA).
    static bool ParseColor(std::string_view value, Vec4& out);
    // Tags never run longer than this; a longer "<..." is plain text.
    static constexpr size_t MAX_TAG_LENGTH = 128;
};

}  // namespace bf
