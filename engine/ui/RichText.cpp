/*
 * Turns a label's marked-up string into a flat list of styled items in one forward pass. Run walks
 * the bytes and holds back plain text from `plain` up to `i`; a line break or an accepted tag
 * first flushes that text, so it is stored under the style in force before it. ApplyTag checks a
 * tag completely, then pushes or pops the colour and size stacks, or adds an icon or a break.
 * Style reads the tops of those stacks whenever an item is made. A rejected tag is no error: its
 * characters simply remain part of the pending text.
 */
#include "engine/ui/RichText.h"

#include "engine/core/Parse.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace bf {
namespace {

// ASCII only and independent of the locale; bytes of multi-byte UTF-8 characters pass through
// unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Removes quotes at either end, whether or not they pair up.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (!s.empty() && (s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
    // The second empty check matters for a value that is a lone quote, which the step above has
    // already removed.
    if (!s.empty() && (s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
    return Trim(s);
}

bool ParseNumber(std::string_view s, float& out) {
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    return ParseFiniteFloat(s, out);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    uint32_t rgb;
};
// Packed as 0xRRGGBB without alpha; ParseColor unpacks them and sets alpha to 1.
constexpr NamedColor COLOR_NAMES[] = {
    {"black", 0x000000},  {"blue", 0x0000FF}, {"green", 0x00FF00}, {"orange", 0xFF8000},
    {"purple", 0xA020F0}, {"red", 0xFF0000},  {"white", 0xFFFFFF}, {"yellow", 0xFFFF00},
    {"grey", 0x808080},   {"gray", 0x808080}, {"cyan", 0x00FFFF},  {"magenta", 0xFF00FF},
    {"brown", 0xA52A2A},
};

// Attribute list of a tag such as `sprite name=ui_arrow tint=1`: key=value pairs separated by
// spaces, spaces allowed around '='.
struct Attribute {
    std::string_view key, value;
};
// An empty list is valid. A key without '=' or a '=' without a key returns false, and pairs read
// before it stay in `out`, so the caller must drop the list then. Example: `name = "ui arrow"
// tint=1` gives name the value ui arrow and tint the value 1.
bool ParseAttributes(std::string_view s, std::vector<Attribute>& out) {
    size_t i = 0;
    while (true) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (i >= s.size()) return true;
        size_t k = i;
        while (i < s.size() && !IsSpace(s[i]) && s[i] != '=') ++i;
        std::string_view key = s.substr(k, i - k);
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (key.empty() || i >= s.size() || s[i] != '=') return false;
        ++i;
        while (i < s.size() && IsSpace(s[i])) ++i;
        size_t v = i;
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
            char q = s[i++];
            while (i < s.size() && s[i] != q) ++i;
            if (i < s.size()) ++i;
        } else {
            while (i < s.size() && !IsSpace(s[i])) ++i;
        }
        out.push_back({key, Unquote(s.substr(v, i - v))});
    }
}

struct Parser {
    float baseSize;
    const RichText::SpriteExists& spriteExists;
    std::vector<RichTextItem> items;
    // Two separate stacks, so closing a colour leaves an open size in force, whichever of the two
    // was opened first.
    std::vector<Vec4> colors;
    std::vector<float> sizes;

    RichTextItem Style(RichTextItem::Kind kind) const {
        RichTextItem it;
        it.kind = kind;
        it.hasColor = !colors.empty();
        if (it.hasColor) it.color = colors.back();
        it.size = sizes.empty() ? baseSize : sizes.back();
        return it;
    }

    void AddText(std::string_view s) {
        if (s.empty()) return;
        RichTextItem it = Style(RichTextItem::Kind::Text);
        // Neighbouring pieces in the same style join into one item. This happens after a dropped
        // carriage return, or when a colour is opened and closed with nothing inside.
        if (!items.empty()) {
            RichTextItem& last = items.back();
            if (last.kind == RichTextItem::Kind::Text && last.hasColor == it.hasColor &&
                last.color == it.color && last.size == it.size) {
                last.text.append(s);
                return;
            }
        }
        it.text = std::string(s);
        items.push_back(std::move(it));
    }

    void AddBreak() { items.push_back(Style(RichTextItem::Kind::LineBreak)); }

    // Relative forms all count from baseSize, not from an enclosing size tag. With baseSize 40,
    // "50%" gives 20, "1.5em" 60, "+5" 45, "-5" 35 and "85" 85. The suffixes are tested before the
    // sign, so "+50%" is also 20. A negative result, such as "-50" giving -10, is refused, though
    // `out` has been written by then.
    bool ParseSize(std::string_view v, float& out) const {
        v = Unquote(v);
        if (v.empty()) return false;
        float n;
        if (v.back() == '%') {
            if (!ParseNumber(Trim(v.substr(0, v.size() - 1)), n)) return false;
            out = baseSize * n / 100.0f;
        } else if (v.size() > 2 && EqualsNoCase(v.substr(v.size() - 2), "em")) {
            if (!ParseNumber(Trim(v.substr(0, v.size() - 2)), n)) return false;
            out = baseSize * n;
        } else if (v.front() == '+' || v.front() == '-') {
            if (!ParseNumber(v, n)) return false;
            out = baseSize + n;
        } else {
            if (!ParseNumber(v, n)) return false;
            out = n;
        }
        return out >= 0.0f;
    }

    // Applies the tag in `body` (the text between '<' and '>'); false, with nothing changed,
    // when it is not one. `flush` ends the pending plain text before a tag takes effect.
    template <class Flush>
    bool ApplyTag(std::string_view body, Flush&& flush) {
        bool closing = !body.empty() && body.front() == '/';
        if (closing) body.remove_prefix(1);
        // The name ends at a space or '=', so "size=85" and "size =85" both reach the value below.
        size_t n = 0;
        while (n < body.size() && !IsSpace(body[n]) && body[n] != '=') ++n;
        std::string_view name = body.substr(0, n);
        std::string_view rest = body.substr(n);
        if (closing) {
            if (!Trim(rest).empty()) return false;
            if (EqualsNoCase(name, "color")) {
                if (colors.empty()) return false;
                // The flush must come before the pop: the pending text still belongs to the
                // closing colour, and Style reads the stack at that moment.
                flush();
                colors.pop_back();
                return true;
            }
            if (EqualsNoCase(name, "size")) {
                if (sizes.empty()) return false;
                flush();
                sizes.pop_back();
                return true;
            }
            return false;
        }
        std::string_view value;
        bool hasValue = false;
        {
            std::string_view r = Trim(rest);
            if (!r.empty() && r.front() == '=') {
                hasValue = true;
                value = r.substr(1);
            }
        }
        if (EqualsNoCase(name, "br")) {
            if (!Trim(rest).empty()) return false;
            flush();
            AddBreak();
            return true;
        }
        if (EqualsNoCase(name, "color")) {
            Vec4 c;
            if (!hasValue || !RichText::ParseColor(Unquote(value), c)) return false;
            flush();
            colors.push_back(c);
            return true;
        }
        if (EqualsNoCase(name, "size")) {
            float s;
            if (!hasValue || !ParseSize(value, s)) return false;
            flush();
            sizes.push_back(s);
            return true;
        }
        if (EqualsNoCase(name, "sprite")) {
            // <sprite name=x> or <sprite="atlas" name=x>: the atlas part is accepted and ignored.
            std::string_view attrs = rest;
            std::string_view r = Trim(rest);
            if (!r.empty() && r.front() == '=') {
                // For `"atlas" name=x` the closing quote is at index 6, `e` becomes 7 and the
                // attributes start right after it. An opening quote without a partner rejects the
                // tag.
                r = Trim(r.substr(1));
                size_t e = 0;
                if (!r.empty() && (r.front() == '"' || r.front() == '\'')) {
                    size_t close = r.find(r.front(), 1);
                    if (close == std::string_view::npos) return false;
                    e = close + 1;
                } else {
                    while (e < r.size() && !IsSpace(r[e])) ++e;
                }
                attrs = r.substr(e);
            }
            std::vector<Attribute> list;
            if (!ParseAttributes(attrs, list)) return false;
            std::string_view spriteName;
            // With several name attributes the last one wins; other keys are parsed but ignored.
            for (auto& a : list)
                if (EqualsNoCase(a.key, "name")) spriteName = a.value;
            if (spriteName.empty()) return false;
            if (spriteExists && !spriteExists(spriteName)) return false;
            flush();
            RichTextItem it = Style(RichTextItem::Kind::Sprite);
            it.text = std::string(spriteName);
            items.push_back(std::move(it));
            return true;
        }
        return false;
    }

    // The markers are ASCII, which never occurs inside a multi-byte UTF-8 character, so scanning
    // bytes cannot split one. Each branch that consumes markup must also move `plain` past it, or
    // the markup would show up as text.
    void Run(std::string_view text) {
        size_t plain = 0;  // start of the pending plain text
        size_t i = 0;
        auto flush = [&](size_t end) { AddText(text.substr(plain, end - plain)); };
        while (i < text.size()) {
            char c = text[i];
            if (c == '\n') {
                flush(i);
                AddBreak();
                plain = ++i;
            } else if (c == '\r') {
                // Dropped without a break, so a carriage return plus line feed yields just the one
                // break from the line feed.
                flush(i);
                plain = ++i;
            } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
                flush(i);
                AddBreak();
                i += 2;
                plain = i;
            } else if (c == '<') {
                size_t close = std::string_view::npos;
                // The search gives up at another '<' or a line feed, so a stray '<' ahead of a
                // real tag stays text and the tag is still found. The length limit bounds the work
                // per '<' and leaves room for at most 127 characters between the brackets.
                for (size_t j = i + 1; j < text.size() && j - i <= RichText::MAX_TAG_LENGTH; ++j) {
                    if (text[j] == '>') {
                        close = j;
                        break;
                    }
                    if (text[j] == '<' || text[j] == '\n') break;
                }
                if (close != std::string_view::npos &&
                    ApplyTag(text.substr(i + 1, close - i - 1), [&] { flush(i); })) {
                    i = close + 1;
                    plain = i;
                    continue;
                }
                ++i;  // not a tag: the '<' stays in the plain text
            } else {
                ++i;
            }
        }
        flush(text.size());
    }
};

}  // namespace

// `out` is written only on success. Quotes are not removed here; ApplyTag strips them first.
bool RichText::ParseColor(std::string_view v, Vec4& out) {
    v = Trim(v);
    if (v.empty()) return false;
    if (v.front() == '#') {
        std::string_view h = v.substr(1);
        // This check also keeps the digits within d[8].
        if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return false;
        int d[8];
        for (size_t i = 0; i < h.size(); ++i)
            if ((d[i] = HexDigit(h[i])) < 0) return false;
        float ch[4] = {1, 1, 1, 1};
        if (h.size() <= 4) {
            // Times 17 doubles a digit: F is 15 * 17 = 255 and 8 is 136, or 0x88, so #F80 equals
            // #FF8800. Alpha stays 1 when no digit gives it.
            for (size_t i = 0; i < h.size(); ++i) ch[i] = static_cast<float>(d[i] * 17) / 255.0f;
        } else {
            for (size_t i = 0; i < h.size() / 2; ++i)
                ch[i] = static_cast<float>(d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
        }
        out = Vec4(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    for (auto& c : COLOR_NAMES)
        if (EqualsNoCase(v, c.name)) {
            out = Vec4(static_cast<float>((c.rgb >> 16) & 0xFF) / 255.0f,
                       static_cast<float>((c.rgb >> 8) & 0xFF) / 255.0f,
                       static_cast<float>(c.rgb & 0xFF) / 255.0f, 1.0f);
            return true;
        }
    return false;
}

std::vector<RichTextItem> RichText::Parse(std::string_view text, float baseSize,
                                          const SpriteExists& spriteExists) {
    Parser p{baseSize, spriteExists, {}, {}, {}};
    p.Run(text);
    // `items` is a member of a local, so without the explicit move the return would copy it.
    return std::move(p.items);
}

// Icons leave nothing in the result. Pass the same `spriteExists` as for display, or an unknown
// icon would vanish here while the label shows its tag as text.
std::string RichText::StripTags(std::string_view text, const SpriteExists& spriteExists) {
    std::string out;
    for (auto& it : Parse(text, 1.0f, spriteExists)) {
        if (it.kind == RichTextItem::Kind::Text) out += it.text;
        if (it.kind == RichTextItem::Kind::LineBreak) out += '\n';
    }
    return out;
}

}  // namespace bf
