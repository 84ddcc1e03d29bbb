#pragma once
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace bf {

// A label. With `richText` (the default) the text may hold the game's markup (see RichText):
// colours, sizes, inline icons from the SpriteRegistry and line breaks. The colour of the
// label tints the text that no <color> tag colours, and its alpha fades everything, icons
// included. Labels do not take presses unless `raycastTarget` is set, so a counter over the
// play field never stops the joystick.
class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 36.0f;  // canvas units per em
    TextAlignment alignment = TextAlignment::Center;
    bool richText = true;
    bool wordWrap = true;
    float lineSpacing = 1.0f;
    FontRef font;  // the default label font when not set

    // The laid-out text of the current settings (cached until something changes).
    const TextLayout::Result& layout() const;
    // The size the text takes without wrapping.
    Vec2 GetPreferredSize() const;
    // The text without markup, line breaks as '\\n'.
    std::string plainText() const;

    void Populate(UIMesh& mesh) const override;

    // Pixels per em that labels on world-space canvases are rasterised at.
    static constexpr float WORLD_RASTER_SIZE = 64.0f;

  private:
    const Font* activeFont() const;
    std::vector<RichTextItem> Items() const;

    struct Key {
        std::string text;
        float fontSize = 0;
        TextAlignment alignment{};
        bool richText = false, wordWrap = false;
        float lineSpacing = 0;
        const Font* font = nullptr;
        Rect rect;
        bool operator==(const Key&) const = default;
    };
    mutable Key key_;
    mutable bool cached_ = false;
    mutable TextLayout::Result layout_;
};

}  // namespace bf
