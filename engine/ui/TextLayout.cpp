/*
 * Places styled items inside a rectangle and reports glyph pens, icon rectangles and the total
 * size. Layout works in four passes: items become atoms with scaled advances, atoms are grouped
 * into lines, the lines are measured, and then they are placed. Placement has to come last, as
 * middle and bottom alignment need the total height. Line widths and x positions are sums of
 * `Atom::advance`, so kerning and icon gaps included there are taken out again when a glyph or
 * icon is placed.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace bf {

namespace {

// Figures are per em and get multiplied by a size; the constants keep layout working without a
// font.
struct Metrics {
    const Font* font;
    float ascent() const { return font ? font->ascent() : 0.8f; }
    float descent() const { return font ? font->descent() : 0.2f; }
    float lineHeight() const { return font ? font->lineHeight() : 1.17f; }
    float advance(char32_t c) const { return font ? font->Advance(c) : (c == U' ' ? 0.3f : 0.55f); }
    float kerning(char32_t a, char32_t b) const { return font ? font->Kerning(a, b) : 0.0f; }
};

// One placeable thing: a character, an icon or a line break.
struct Atom {
    enum Kind { Char, Space, Icon, Break } kind;
    char32_t cp = 0;
    float size = 0;
    float advance = 0;  // width taken on the line, kerning with the previous atom included
    bool hasColor = false;
    Color color{1.0f};
    const std::string* name = nullptr;
};

struct Line {
    size_t begin = 0, end = 0;  // atoms; trailing spaces excluded from `end`
    float width = 0;
    float ascent = 0, descent = 0, height = 0;
};

}  // namespace

// A bad sequence yields one U+FFFD and moves on by a single byte, so a valid character right after
// a cut-off one is not lost. C3 A9 gives (3 << 6) | 0x29 = E9, while the overlong C0 80 gives two
// U+FFFD, one per byte.
std::u32string TextLayout::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are errors too.
        static constexpr char32_t MIN_FOR_LEN[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < MIN_FOR_LEN[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
        } else {
            out.push_back(cp);
            i += static_cast<size_t>(len);
        }
    }
    return out;
}

TextLayout::Result TextLayout::Layout(const std::vector<RichTextItem>& items, const Font* font,
                                      const Settings& st, const SpriteAspect& aspect) {
    Metrics m{font};
    std::vector<Atom> atoms;
    for (const RichTextItem& it : items) {
        if (it.kind == RichTextItem::Kind::LineBreak) {
            atoms.push_back({Atom::Break, 0, it.size, 0, false, Color(1.0f), nullptr});
        } else if (it.kind == RichTextItem::Kind::Sprite) {
            float a = aspect ? aspect(it.text) : 1.0f;
            // Written this way round so that NaN also falls back to 1.
            if (!(a > 0)) a = 1.0f;
            float adv = it.size * (SPRITE_HEIGHT * a + SPRITE_GAP);
            atoms.push_back({Atom::Icon, 0, it.size, adv, it.hasColor, it.color, &it.text});
        } else {
            for (char32_t cp : DecodeUtf8(it.text)) {
                if (cp == U'\t') cp = U' ';
                if (cp < 0x20) continue;  // other control characters take no room
                // A missing glyph is swapped before measuring, so advance and kerning fit the
                // character that is drawn.
                if (font && !font->HasGlyph(cp) && cp != U' ')
                    cp = font->HasGlyph(U'\uFFFD') ? U'\uFFFD' : U'?';
                Atom a{cp == U' ' || cp == 0xA0 ? Atom::Space : Atom::Char,
                       cp,
                       it.size,
                       0,
                       it.hasColor,
                       it.color,
                       nullptr};
                a.advance = it.size * m.advance(cp);
                if (!atoms.empty()) {
                    // Kerning applies only between characters of one size, so an icon, a break or
                    // a size change interrupts it.
                    const Atom& prev = atoms.back();
                    if ((prev.kind == Atom::Char || prev.kind == Atom::Space) && prev.size == a.size)
                        a.advance += a.size * m.kerning(prev.cp, cp);
                }
                atoms.push_back(a);
            }
        }
    }

    // Break into lines.
    std::vector<Line> lines;
    const float maxWidth = st.rect.size.x;
    const bool wrap = st.wordWrap && maxWidth > 0;
    const size_t n = atoms.size();
    size_t i = 0;
    // With width 100, letters 30 wide and a space of 10, "ab cd" reaches 100 after c, and d would
    // make 130. The line ends at the space, atom 2, and `i` goes back to atom 3, so c is measured
    // again on the next line.
    while (true) {
        Line line;
        line.begin = i;
        float pen = 0;
        size_t lastSpace = SIZE_MAX;
        bool wrapped = false;
        while (i < n && atoms[i].kind != Atom::Break) {
            // Spaces never cause a wrap; they may hang past the edge and are trimmed afterwards.
            // The 1e-3 absorbs rounding in the summed advances when text exactly fills the box.
            const Atom& a = atoms[i];
            // The first thing on a line always fits, so every line makes progress.
            if (a.kind != Atom::Space && wrap && i > line.begin && pen + a.advance > maxWidth + 1e-3f) {
                wrapped = true;
                if (lastSpace != SIZE_MAX) {
                    line.end = lastSpace;  // the word moves to the next line
                    i = lastSpace + 1;
                } else {
                    line.end = i;  // a word longer than the line breaks where it overflows
                }
                break;
            }
            if (a.kind == Atom::Space) lastSpace = i;
            pen += a.advance;
            ++i;
        }
        if (!wrapped) line.end = i;
        while (line.end > line.begin && atoms[line.end - 1].kind == Atom::Space) --line.end;
        lines.push_back(line);
        if (wrapped) {
            while (i < n && atoms[i].kind == Atom::Space) ++i;  // no spaces at the start of a wrapped line
            if (i >= n) break;
            continue;
        }
        if (i < n) {  // a line break; one at the very end leaves an empty last line
            ++i;
            continue;
        }
        break;
    }

    // Measure the lines.
    float defaultSize = items.empty() ? 0.0f : items.front().size;
    float lastSize = defaultSize;
    for (Line& l : lines) {
        float w = 0, asc = 0, desc = 0, h = 0;
        for (size_t k = l.begin; k < l.end; ++k) {
            const Atom& a = atoms[k];
            w += a.advance;
            asc = std::max(asc, a.size * m.ascent());
            desc = std::max(desc, a.size * m.descent());
            h = std::max(h, a.size * m.lineHeight());
            lastSize = a.size;
        }
        if (l.begin == l.end) {  // an empty line is as tall as the text before it
            asc = lastSize * m.ascent();
            desc = lastSize * m.descent();
            h = lastSize * m.lineHeight();
        }
        l.width = w;
        l.ascent = asc;
        l.descent = desc;
        // Only the height is scaled, so the change shows up as `gap` at placement; a small spacing
        // can make that negative and pull lines together.
        l.height = h * st.lineSpacing;
    }

    Result r;
    r.lines = static_cast<int>(lines.size());
    float total = 0;
    for (const Line& l : lines) {
        total += l.height;
        r.size.x = std::max(r.size.x, l.width);
    }
    r.size.y = total;

    // This relies on the enum running in rows of three: value 4 gives col 1 and row 1, the middle
    // centre.
    int col = static_cast<int>(st.alignment) % 3;  // 0 left, 1 centre, 2 right
    int row = static_cast<int>(st.alignment) / 3;  // 0 top, 1 middle, 2 bottom
    const Rect& box = st.rect;
    // For a box from y -50 to 50 and a total of 40, `top` is 50, 20 or -10 for the three rows.
    float top = row == 0 ? box.max().y : row == 1 ? box.center().y + total * 0.5f : box.min.y + total;
    float y = top;
    for (const Line& l : lines) {
        // The line's extra height (from its line gap) goes half above, half below.
        float gap = l.height - (l.ascent + l.descent);
        // Without a font, size 100 has ascent 80, descent 20 and height 117 at spacing 1: the gap
        // is 17, and the baseline lies 8.5 + 80 = 88.5 below the line's top.
        float baseline = y - gap * 0.5f - l.ascent;
        float x = col == 0 ? box.min.x : col == 1 ? box.center().x - l.width * 0.5f : box.max().x - l.width;
        for (size_t k = l.begin; k < l.end; ++k) {
            const Atom& a = atoms[k];
            if (a.kind == Atom::Char) {
                // The kerning belongs before the glyph.
                float kern = a.advance - a.size * m.advance(a.cp);
                r.glyphs.push_back({a.cp, Vec2(x + kern, baseline), a.size, a.hasColor, a.color});
            } else if (a.kind == Atom::Icon) {
                float h = a.size * SPRITE_HEIGHT;
                // The advance was size * (SPRITE_HEIGHT * aspect + SPRITE_GAP), so taking the gap
                // off leaves the icon's width. Half the gap then goes on each side.
                float w = a.advance - a.size * SPRITE_GAP;
                float bottom = baseline + a.size * SPRITE_CENTER - h * 0.5f;
                r.sprites.push_back(
                    {*a.name, Rect{Vec2(x + a.size * SPRITE_GAP * 0.5f, bottom), Vec2(w, h)}});
            }
            // Spaces produce no output but still move x.
            x += a.advance;
        }
        y -= l.height;
    }
    return r;
}

}  // namespace bf
