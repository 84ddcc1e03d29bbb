/*
 * Checks how text is broken into lines and placed, how UTF-8 is decoded, what the default font
 * delivers and what a label finally draws. The layout tests parse markup at size 10 and pass no
 * font, so their expected numbers follow from fixed metrics and not from an installed typeface.
 * The wrapping cases compare line texts rebuilt from the placed glyphs. The last two tests build
 * labels in the fixture's world, one of them running a frame before it reads the draw list. Layout
 * coordinates have y pointing up, so later lines have smaller values.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "support/CaseNames.h"
#include "tests/engine/ui/UiFixture.h"

using namespace bf;
using bf::test::UiFixture;

namespace {

// Without a font the layout uses fixed metrics: characters 0.55 em wide, spaces 0.3 em,
// ascent 0.8, descent 0.2, line height 1.17 (all times the size).
TextLayout::Result Lay(std::string_view text, float width, TextAlignment align = TextAlignment::TopLeft,
                       bool wrap = true, float height = 100) {
    // The rectangle starts at (0, 0), so with the default height the first line's top is at y =
    // 100.
    TextLayout::Settings st{Rect{Vec2(0, 0), Vec2(width, height)}, align, wrap, 1.0f};
    return TextLayout::Layout(RichText::Parse(text, 10.0f), nullptr, st);
}

// The text of each line, rebuilt from the placed glyphs (a new line starts where y changes).
std::vector<std::string> Lines(const TextLayout::Result& r) {
    std::vector<std::string> out;
    // Higher than any pen position used here, so the first glyph always opens a line and
    // out.back() is never called on an empty vector.
    float y = 1e9f;
    for (auto& g : r.glyphs) {
        // Glyphs of one line share their baseline exactly, which makes the plain float comparison
        // enough. Spaces have no glyph and empty lines have none either, so neither shows up in
        // the result.
        if (g.pen.y != y) out.emplace_back(), y = g.pen.y;
        // Narrowing to char is enough because the wrap cases contain only ASCII.
        out.back() += static_cast<char>(g.cp);
    }
    return out;
}

struct WrapCase {
    const char* what;
    const char* text;
    float width;
    // The expected lines leave out spaces, as Lines does: "abc def" on a single line reads
    // "abcdef".
    std::vector<std::string> lines;
};
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" in " << c.width;
}

}  // namespace

class TextWrap : public testing::TestWithParam<WrapCase> {};

// The height stays at its default, so only the width decides where lines end.
TEST_P(TextWrap, BreaksLinesAtSpaces) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(Lines(Lay(c.text, c.width)), c.lines);
}

// 10-unit text: a letter is 5.5 wide, a space 3.
const WrapCase WRAP_CASES[] = {
    {"fits on one line", "abc def", 100, {"abcdef"}},  // one line: y never changes
    {"breaks at the space", "abc def", 30, {"abc", "def"}},
    {"several spaces break once", "abc   def", 30, {"abc", "def"}},
    {"a word longer than the line breaks inside", "abcdefgh", 23, {"abcd", "efgh"}},
    {"line feed", "a\nb", 100, {"a", "b"}},
    {"fills each line before breaking", "abc def ghi", 40, {"abcdef", "ghi"}},
    {"no width means no wrapping", "ab cd", 0, {"abcd"}},
};
// Worked widths: "abc def" takes 6 x 5.5 + 3 = 36, too much for 30 but within 40, where adding "
// ghi" would need 55.5. In a width of 23 four letters take 22 and a fifth would reach 27.5, so the
// long word is split after "abcd".
INSTANTIATE_TEST_SUITE_P(Wrap, TextWrap, testing::ValuesIn(WRAP_CASES), bf::test::NameFromWhat{});

TEST(TextLayout, AlignmentPlacesLinesInTheRectangle) {
    // "ab" is 11 wide and 11.7 tall in a 100 x 100 box.
    auto first = [](TextAlignment a) {
        // The first glyph's pen gives the line's left edge in x and its baseline in y.
        auto r = Lay("ab", 100, a);
        return r.glyphs.front().pen;
    };
    EXPECT_FLOAT_EQ(first(TextAlignment::TopLeft).x, 0);
    EXPECT_FLOAT_EQ(first(TextAlignment::Top).x, 50 - 5.5f);
    EXPECT_FLOAT_EQ(first(TextAlignment::TopRight).x, 100 - 11);
    // Baselines: the line's gap (11.7 - 10) splits above and below ascent + descent.
    EXPECT_NEAR(first(TextAlignment::TopLeft).y, 100 - 0.85f - 8, 1e-4f);
    // The centred line has its top at 50 + 5.85 = 55.85, which puts the baseline at 47; at the
    // bottom the top is at 11.7 and the baseline at 2.85.
    EXPECT_NEAR(first(TextAlignment::Center).y, 50 + 5.85f - 0.85f - 8, 1e-4f);
    EXPECT_NEAR(first(TextAlignment::BottomRight).y, 11.7f - 0.85f - 8, 1e-4f);
}

TEST(TextLayout, LinesAreAsTallAsTheirLargestText) {
    auto r = Lay("a\n<size=20>b</size>c\n\nd", 100);
    // The four glyphs are a, b, c and d. The empty line adds to the line count but not to the
    // glyphs, so d has index 3. The assertion stops the test before a missing glyph is indexed.
    ASSERT_EQ(r.glyphs.size(), 4u);
    EXPECT_EQ(r.lines, 4);
    float y0 = r.glyphs[0].pen.y, y1 = r.glyphs[1].pen.y, y3 = r.glyphs[3].pen.y;
    // Second line: 20-unit text, baseline 0.85*2 + 16 below its top.
    EXPECT_NEAR((100 - 11.7f) - y1, 1.7f + 16, 1e-4f);
    // The smaller c stands on the same baseline as the large b beside it.
    EXPECT_EQ(r.glyphs[2].pen.y, y1);
    // The empty third line is as tall as the text before it (10 units).
    EXPECT_NEAR(y0 - y3, 11.7f + 23.4f + 11.7f, 1e-3f);
    // Three lines of 11.7 and one of 23.4 make 58.5.
    EXPECT_NEAR(r.size.y, 11.7f * 3 + 23.4f, 1e-3f);
}

TEST(TextLayout, InlineIconsTakeRoomInTheLine) {
    TextLayout::Settings st{Rect{Vec2(0), Vec2(200, 50)}, TextAlignment::TopLeft, true, 1.0f};
    // The lookup returns width divided by height, so an icon in 10-unit text is 10 tall and 20
    // wide.
    auto wide = [](std::string_view) { return 2.0f; };
    auto r = TextLayout::Layout(RichText::Parse("a<sprite name=coin>b", 10.0f), nullptr, st, wide);
    ASSERT_EQ(r.sprites.size(), 1u);
    EXPECT_EQ(r.sprites[0].name, "coin");
    EXPECT_NEAR(r.sprites[0].rect.size.x, 20, 1e-4f);
    EXPECT_NEAR(r.sprites[0].rect.size.y, 10, 1e-4f);
    EXPECT_NEAR(r.sprites[0].rect.min.x, 5.5f + 0.25f, 1e-4f);
    // The icon has a gap of 0.25 on each side, so it moves the pen on by 20.5 and b starts at 26.
    EXPECT_NEAR(r.glyphs[1].pen.x, 5.5f + 20.5f, 1e-4f);
    // Centred about 0.36 em above the baseline.
    EXPECT_NEAR(r.sprites[0].rect.center().y - r.glyphs[0].pen.y, 3.6f, 1e-4f);
}

// Sequences of two, three and four bytes decode to one character each. In bad input each offending
// byte gives its own U+FFFD and decoding goes on with the next byte, which is why the x after the
// overlong pair survives.
TEST(TextLayout, BadUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(TextLayout::DecodeUtf8("a\xC3\xA9"), U"a\u00E9");
    EXPECT_EQ(TextLayout::DecodeUtf8("\xE2\x86\x92!"), U"\u2192!");
    EXPECT_EQ(TextLayout::DecodeUtf8("\xF0\x9F\x98\x80"), U"\U0001F600");
    EXPECT_EQ(TextLayout::DecodeUtf8("\xC3"), U"\uFFFD");
    EXPECT_EQ(TextLayout::DecodeUtf8("\xC0\xAFx"), U"\uFFFD\uFFFDx");          // overlong
    EXPECT_EQ(TextLayout::DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // surrogate
    EXPECT_EQ(TextLayout::DecodeUtf8("\xFF"), U"\uFFFD");
}

// An empty string parses to no items, so there is no first glyph to look at and the width is zero.
TEST(TextLayout, EmptyTextLaysOutNothing) {
    auto r = Lay("", 100);
    EXPECT_TRUE(r.glyphs.empty());
    EXPECT_EQ(r.size.x, 0);
}

TEST(Font, DefaultFontGivesMetricsAndGlyphPictures) {
    FontRef f = Font::Default();
    ASSERT_NE(f, nullptr) << "fonts-dejavu-core is installed by scripts/setup.sh";
    EXPECT_GT(f->ascent(), 0.7f);
    EXPECT_GT(f->descent(), 0.1f);
    EXPECT_GT(f->Advance(U'W'), f->Advance(U'i'));
    EXPECT_TRUE(f->HasGlyph(U'A'));
    // A null glyph is the normal answer for a space, which has nothing to draw, so callers have to
    // expect it.
    EXPECT_EQ(f->GetGlyph(U' ', 32), nullptr);
    const Font::Glyph* g = f->GetGlyph(U'g', 30);
    ASSERT_NE(g, nullptr);
    EXPECT_LT(g->offset.y, 0);  // 'g' reaches below the baseline
    EXPECT_GT(g->size.y, 0.5f);
    // The picture's pixels hold the shape's coverage.
    const Texture* page = g->texture;
    int covered = 0;
    // Multiplying by the page size turns those coordinates into pixels; the upper bounds are
    // excluded.
    for (int y = int(g->uvMin.y * page->height()); y < int(g->uvMax.y * page->height()); ++y)
        for (int x = int(g->uvMin.x * page->width()); x < int(g->uvMax.x * page->width()); ++x)
            covered += page->GetPixel(x, y).a > 0.5f;
    EXPECT_GT(covered, 20);
    // The comparison is by address: sizes 30 and 31 must return the very same glyph, not an equal
    // copy.
    EXPECT_EQ(f->GetGlyph(U'g', 31), g);  // the same raster size reuses the picture
    // A file that cannot be opened gives null instead of an exception.
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
}

TEST_F(UiFixture, LabelDrawsItsTextAndIconsFadedTogether) {
    SetScreen(400, 300);
    // The icon has to be registered before the frame in which the label looks it up by name.
    SpriteRegistry::Register(std::make_shared<Sprite>("test_coin", std::make_shared<Texture>("coin", 8, 8)));
    Canvas* canvas = MakeCanvas();
    auto* label = MakeRect("Gold", canvas->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(300, 60))
                      ->gameObject()
                      ->AddComponent<Text>();
    label->text = "+ 5<sprite name=test_coin> <color=green>ok</color>";
    label->fontSize = 30;
    label->color = Color(1, 1, 1, 0.5f);
    Step();
    const UiDrawList& list = UISystem::Of(world).drawList();
    // "+", "5", "o", "k" and the coin: five quads.
    EXPECT_EQ(list.vertices().size(), 20u);
    int green = 0, faded = 0;
    for (auto& v : list.vertices()) {
        // Each comparison adds 0 or 1. The green tag sets the colour, but the label's own alpha of
        // 0.5 still applies to it.
        green += v.color == Color(0, 1, 0, 0.5f);
        faded += v.color.a == 0.5f;
    }
    // Two letters of four vertices each are green, while all 20 vertices, the coin's included,
    // carry the label's alpha.
    EXPECT_EQ(green, 8);
    EXPECT_EQ(faded, 20);
    EXPECT_EQ(label->plainText(), "+ 5 ok");
    // The point is the screen's centre, well inside the 300 x 60 label.
    EXPECT_FALSE(UISystem::Of(world).IsPointerOverUI(Vec2(200, 150)));  // labels let presses through
}

// With rich text off, all 12 characters of the string, the tag's 11 and the x, are laid out as
// glyphs. No canvas or frame is involved, so the layout has to be worked out when it is asked for.
TEST_F(UiFixture, PlainLabelsShowTagsAsWritten) {
    auto* label = world.CreateObject("Name")->AddComponent<Text>();
    label->richText = false;
    label->text = "<color=red>x";
    EXPECT_EQ(label->plainText(), "<color=red>x");
    EXPECT_EQ(label->layout().glyphs.size(), 12u);
}
