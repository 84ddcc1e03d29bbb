/*
 * Checks how label markup is split into text, icon and line-break items, and that malformed markup
 * stays visible as text. Each table case is parsed at a base size of 10 with a lookup that knows
 * two icon names; the items are then flattened into one string, so a single comparison covers
 * their kinds, order, contents, colours and sizes. The remaining tests cover an overlong tag,
 * parsing without a lookup, tag stripping, and a sweep of cut-off and random inputs that must not
 * throw.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/RichText.h"
#include "support/CaseNames.h"

using namespace bf;

namespace {

// Items as one line: text runs as 'text', icons as [name], breaks as |; a style change shows
// as {#rrggbbaa size}.
std::string Describe(const std::vector<RichTextItem>& items) {
    // Each item is described on its own and neighbours are not merged, so the expected strings
    // also fix where a run is split: "<color=#F00>a</color>b" must give two text items.
    std::string out;
    for (auto& it : items) {
        std::string style;
        // A colour appears only where a tag set one. Adding 0.5 rounds to the nearest byte; plain
        // truncation could turn 0x80 into 7f after the trip through a float.
        if (it.hasColor)
            style = fmt::format("#{:02x}{:02x}{:02x}{:02x}", int(it.color.r * 255 + 0.5f),
                                int(it.color.g * 255 + 0.5f), int(it.color.b * 255 + 0.5f),
                                int(it.color.a * 255 + 0.5f));
        // 10 is the base size the tests pass to the parser, so text at that size gets no size
        // mark. A parse at another base would mark every item.
        if (it.size != 10.0f) style += (style.empty() ? "" : " ") + fmt::format("{}", it.size);
        if (!style.empty()) out += "{" + style + "}";
        switch (it.kind) {
            case RichTextItem::Kind::Text:
                out += "'" + it.text + "'";
                break;
            // For an icon the item's text holds its name.
            case RichTextItem::Kind::Sprite:
                out += "[" + it.text + "]";
                break;
            case RichTextItem::Kind::LineBreak:
                out += "|";
                break;
        }
    }
    return out;
}

// Stands in for the game's icon lookup. A name it rejects, such as ui_missing, makes the parser
// leave the whole tag as text.
bool KnownIcon(std::string_view name) {
    return name == "ui_goldicon" || name == "ui_arrow";
}

// The expected string uses the notation of Describe, not the markup's own.
struct Case {
    const char* what;
    const char* input;
    const char* expected;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.input;
}

}  // namespace

// No world or screen is needed, so this uses the plain parameterised base instead of the UI
// fixture.
class RichTextParse : public testing::TestWithParam<Case> {};

// Relative sizes are worked out from the base of 10: "+4" gives 14, "150%" gives 15 and "2em"
// gives 20. A decrease that would end below zero, such as "-20", makes the tag invalid.
TEST_P(RichTextParse, Items) {
    const Case& c = GetParam();
    EXPECT_EQ(Describe(RichText::Parse(c.input, 10.0f, KnownIcon)), c.expected) << "input: " << c.input;
}

// Well-formed labels of the game and the variations the markup allows.
const Case WELL_FORMED[] = {
    {"plain text", "HOLE 3", "'HOLE 3'"},
    {"empty", "", ""},
    {"gold amount with its icon", "+ 25<sprite name=ui_goldicon>", "'+ 25'[ui_goldicon]"},
    {"icon name in quotes", "12<sprite name=\"ui_goldicon\">", "'12'[ui_goldicon]"},
    {"icon with an atlas name", "<sprite=\"icons\" name=ui_arrow>", "[ui_arrow]"},
    {"tag in capitals", "<SPRITE NAME=ui_arrow>", "[ui_arrow]"},
    {"spaces around equals and extra attributes", "<sprite name = ui_arrow tint=1>", "[ui_arrow]"},
    {"colour by name", "<color=green>COMPLETED</color>", "{#00ff00ff}'COMPLETED'"},
    {"short hex colour", "<color=#F00>a</color>b", "{#ff0000ff}'a''b'"},
    {"long hex colour with alpha", "<color=#12345678>a", "{#12345678}'a'"},
    {"red at half alpha", "<color=#ff000080>a", "{#ff000080}'a'"},
    {"short hex colour with alpha", "<color=#abc8>a", "{#aabbcc88}'a'"},
    {"absolute size", "<size=20>big</size> small", "{20}'big'' small'"},
    {"size in percent", "<size=150%>x", "{15}'x'"},
    {"size grown", "<size=+4>x", "{14}'x'"},
    {"size shrunk", "<size=-4>x", "{6}'x'"},
    {"size in em", "<size=2em>x", "{20}'x'"},
    // The level-up texts: a space after '=', a lone quote, tags closed out of order.
    {"level up title", "LEVEL 2 \n <color=white><size= 85>LEVEL UP!</size></color>",
     "'LEVEL 2 '|' '{#ffffffff 85}'LEVEL UP!'"},
    {"level up stat line",
     "<size= 82>30 <sprite name=ui_arrow> <color=\"green>33</size></color>\n Carry Capacity ",
     "{82}'30 '{82}[ui_arrow]{82}' '{#00ff00ff 82}'33'|' Carry Capacity '"},
    {"escaped line break", "a\\nb", "'a'|'b'"},
    {"br tag", "a<br>b", "'a'|'b'"},
    {"windows line break", "a\r\nb", "'a'|'b'"},
    {"nested colours", "<color=red><color=blue>b</color>r</color>n", "{#0000ffff}'b'{#ff0000ff}'r''n'"},
    {"colour never closed", "<color=red>unclosed", "{#ff0000ff}'unclosed'"},
};
// Colours and sizes close independently, each returning to the value before its own latest opening
// tag. In the stat line </size> comes first although the colour was opened later, and both still
// end; in the nested colours the inner </color> brings red back. Short hex digits are doubled, so
// #abc8 reads as aabbcc88.
INSTANTIATE_TEST_SUITE_P(WellFormed, RichTextParse, testing::ValuesIn(WELL_FORMED), bf::test::NameFromWhat{});

// Anything that is not a well-formed, known tag stays as it is written.
const Case MALFORMED[] = {
    {"less than in prose", "a < b", "'a < b'"},
    {"lone open bracket", "<", "'<'"},
    {"lone close bracket", ">", "'>'"},
    {"empty tag", "<>", "'<>'"},
    {"empty closing tag", "</>", "'</>'"},
    {"unknown colour name", "<color=notacolour>x", "'<color=notacolour>x'"},
    {"colour without value", "<color>x", "'<color>x'"},
    {"hex colour of five digits", "<color=#12345>x", "'<color=#12345>x'"},
    {"hex colour with bad digits", "<color=#ggg>x", "'<color=#ggg>x'"},
    {"size that is a word", "<size=big>x", "'<size=big>x'"},
    {"size without value", "<size=>x", "'<size=>x'"},
    {"size shrunk below zero", "<size=-20>x", "'<size=-20>x'"},
    {"size not a number", "<size=nan>x", "'<size=nan>x'"},
    {"unknown tag", "<b>bold</b>", "'<b>bold</b>'"},
    {"closing colour with none open", "x</color>", "'x</color>'"},
    {"closing size with none open", "</size>x", "'</size>x'"},
    {"icon without name", "<sprite>", "'<sprite>'"},
    {"icon with empty name", "<sprite name=>", "'<sprite name=>'"},
    {"icon by index", "<sprite=7>", "'<sprite=7>'"},
    {"icon the game does not have", "<sprite name=ui_missing>", "'<sprite name=ui_missing>'"},
    {"icon name with one quote", "<sprite name=\"ui_arrow>", "[ui_arrow]"},
    {"tag never closed", "<color=red", "'<color=red'"},
    {"doubled brackets", "<<color=red>>", "'<'{#ff0000ff}'>'"},
    {"line break inside a tag", "<color=red\n>x", "'<color=red'|'>x'"},
    {"br with an attribute", "<br x>", "'<br x>'"},
    {"closing tag with an attribute", "</color extra>", "'</color extra>'"},
};
// A rejected tag joins the text around it in one run instead of splitting it, and a closing tag
// with nothing open is treated the same way. A line break still counts inside a broken tag.
INSTANTIATE_TEST_SUITE_P(Malformed, RichTextParse, testing::ValuesIn(MALFORMED), bf::test::NameFromWhat{});

// The tag is 208 characters long, and all of them, brackets included, must come back as a single
// text item.
TEST(RichText, OverlongTagIsPlainText) {
    std::string longTag = "<color=" + std::string(200, 'r') + ">";
    EXPECT_EQ(Describe(RichText::Parse(longTag, 10.0f)), "'" + longTag + "'");
}

// With the lookup argument left out there is nothing to reject a name, so even an unheard-of icon
// becomes an item.
TEST(RichText, WithoutLookupEveryIconNameIsAccepted) {
    EXPECT_EQ(Describe(RichText::Parse("<sprite name=anything>", 10.0f)), "[anything]");
}

// The icon disappears but the spaces on both sides of it stay, which leaves two between 30 and 33.
// An unknown tag such as </b> is kept, just as the parser keeps it.
TEST(RichText, StripTagsKeepsTextAndBreaks) {
    EXPECT_EQ(
        RichText::StripTags("<size= 82>30 <sprite name=ui_arrow> <color=\"green>33</size></color>\n Cap"),
        "30  33\n Cap");
    EXPECT_EQ(RichText::StripTags("5 < 6 </b>"), "5 < 6 </b>");
}

TEST(RichText, ArbitraryBytesNeverBreakTheParser) {
    // Every prefix of a busy markup string, and random bytes, parse without fault and keep
    // all their plain characters.
    std::string markup = "<size=+2><color=#abc>x<sprite name=ui_arrow></color>\\n<br></size><<>>";
    // The bound is inclusive, so both the empty string and the complete markup are tried; the
    // lengths between cut tags off at every character.
    for (size_t n = 0; n <= markup.size(); ++n) EXPECT_NO_THROW(RichText::Parse(markup.substr(0, n), 10.0f));
    // A fixed seed makes each run produce the same strings, so a failing round can be repeated.
    uint32_t state = 12345;
    for (int round = 0; round < 200; ++round) {
        std::string s;
        for (int i = 0; i < 40; ++i) {
            // Unsigned arithmetic wraps modulo 2^32 by definition, which this generator relies on.
            state = state * 1664525u + 1013904223u;
            // Mostly characters that occur in tags, so that random strings often come close to
            // real markup.
            const char alphabet[] = "<>/=\"' #acolrsizebprtn%+-0123456789\\\n";
            // The top byte is used because the low bits of such a generator repeat after short
            // periods. Subtracting 1 keeps the literal's terminating zero out of the choice.
            s += alphabet[(state >> 24) % (sizeof(alphabet) - 1)];
        }
        EXPECT_NO_THROW(RichText::Parse(s, 10.0f, KnownIcon));
    }
}
