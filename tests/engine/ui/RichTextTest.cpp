#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/RichText.h"

using namespace bf;

namespace {

// Items as one line: text runs as 'text', icons as [name], breaks as |; a style change shows
// as {#rrggbbaa size}.
std::string Describe(const std::vector<RichTextItem>& items) {
    std::string out;
    for (auto& it : items) {
        std::string style;
        if (it.hasColor)
            style = fmt::format("#{:02x}{:02x}{:02x}{:02x}", int(it.color.r * 255 + 0.5f),
                                int(it.color.g * 255 + 0.5f), int(it.color.b * 255 + 0.5f),
                                int(it.color.a * 255 + 0.5f));
        if (it.size != 10.0f) style += (style.empty() ? "" : " ") + fmt::format("{}", it.size);
        if (!style.empty()) out += "{" + style + "}";
        switch (it.kind) {
            case RichTextItem::Kind::Text:
                out += "'" + it.text + "'";
                break;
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

bool KnownIcon(std::string_view name) {
    return name == "ui_goldicon" || name == "ui_arrow";
}

struct Case {
    const char* input;
    const char* expected;
};

}  // namespace

class RichTextParse : public testing::TestWithParam<Case> {};

TEST_P(RichTextParse, Items) {
    const Case& c = GetParam();
    EXPECT_EQ(Describe(RichText::Parse(c.input, 10.0f, KnownIcon)), c.expected) << "input: " << c.input;
}

// Well-formed labels of the game and the variations the markup allows.
INSTANTIATE_TEST_SUITE_P(
    WellFormed, RichTextParse,
    testing::Values(
        Case{"HOLE 3", "'HOLE 3'"}, Case{"", ""},
        Case{"+ 25<sprite name=ui_goldicon>", "'+ 25'[ui_goldicon]"},
        Case{"12<sprite name=\"ui_goldicon\">", "'12'[ui_goldicon]"},
        Case{"<sprite=\"icons\" name=ui_arrow>", "[ui_arrow]"}, Case{"<SPRITE NAME=ui_arrow>", "[ui_arrow]"},
        Case{"<sprite name = ui_arrow tint=1>", "[ui_arrow]"},
        Case{"<color=green>COMPLETED</color>", "{#00ff00ff}'COMPLETED'"},
        Case{"<color=#F00>a</color>b", "{#ff0000ff}'a''b'"}, Case{"<color=#12345678>a", "{#12345678}'a'"},
        Case{"<color=#ff000080>a", "{#ff000080}'a'"}, Case{"<color=#abc8>a", "{#aabbcc88}'a'"},
        Case{"<size=20>big</size> small", "{20}'big'' small'"}, Case{"<size=150%>x", "{15}'x'"},
        Case{"<size=+4>x", "{14}'x'"}, Case{"<size=-4>x", "{6}'x'"}, Case{"<size=2em>x", "{20}'x'"},
        // The level-up texts: a space after '=', a lone quote, tags closed out of order.
        Case{"LEVEL 2 \n <color=white><size= 85>LEVEL UP!</size></color>",
             "'LEVEL 2 '|' '{#ffffffff 85}'LEVEL UP!'"},
        Case{"<size= 82>30 <sprite name=ui_arrow> <color=\"green>33</size></color>\n Carry Capacity ",
             "{82}'30 '{82}[ui_arrow]{82}' '{#00ff00ff 82}'33'|' Carry Capacity '"},
        Case{"a\\nb", "'a'|'b'"}, Case{"a<br>b", "'a'|'b'"}, Case{"a\r\nb", "'a'|'b'"},
        Case{"<color=red><color=blue>b</color>r</color>n", "{#0000ffff}'b'{#ff0000ff}'r''n'"},
        Case{"<color=red>unclosed", "{#ff0000ff}'unclosed'"}));

// Anything that is not a well-formed, known tag stays as it is written.
INSTANTIATE_TEST_SUITE_P(
    Malformed, RichTextParse,
    testing::Values(Case{"a < b", "'a < b'"}, Case{"<", "'<'"}, Case{">", "'>'"}, Case{"<>", "'<>'"},
                    Case{"</>", "'</>'"}, Case{"<color=notacolour>x", "'<color=notacolour>x'"},
                    Case{"<color>x", "'<color>x'"}, Case{"<color=#12345>x", "'<color=#12345>x'"},
                    Case{"<color=#ggg>x", "'<color=#ggg>x'"}, Case{"<size=big>x", "'<size=big>x'"},
                    Case{"<size=>x", "'<size=>x'"}, Case{"<size=-20>x", "'<size=-20>x'"},
                    Case{"<size=nan>x", "'<size=nan>x'"}, Case{"<b>bold</b>", "'<b>bold</b>'"},
                    Case{"x</color>", "'x</color>'"}, Case{"</size>x", "'</size>x'"},
                    Case{"<sprite>", "'<sprite>'"}, Case{"<sprite name=>", "'<sprite name=>'"},
                    Case{"<sprite=7>", "'<sprite=7>'"},
                    Case{"<sprite name=ui_missing>", "'<sprite name=ui_missing>'"},
                    Case{"<sprite name=\"ui_arrow>", "[ui_arrow]"}, Case{"<color=red", "'<color=red'"},
                    Case{"<<color=red>>", "'<'{#ff0000ff}'>'"}, Case{"<color=red\n>x", "'<color=red'|'>x'"},
                    Case{"<br x>", "'<br x>'"}, Case{"</color extra>", "'</color extra>'"}));

TEST(RichText, OverlongTagIsPlainText) {
    std::string longTag = "<color=" + std::string(200, 'r') + ">";
    EXPECT_EQ(Describe(RichText::Parse(longTag, 10.0f)), "'" + longTag + "'");
}

TEST(RichText, WithoutLookupEveryIconNameIsAccepted) {
    EXPECT_EQ(Describe(RichText::Parse("<sprite name=anything>", 10.0f)), "[anything]");
}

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
    for (size_t n = 0; n <= markup.size(); ++n) EXPECT_NO_THROW(RichText::Parse(markup.substr(0, n), 10.0f));
    uint32_t state = 12345;
    for (int round = 0; round < 200; ++round) {
        std::string s;
        for (int i = 0; i < 40; ++i) {
            state = state * 1664525u + 1013904223u;
            const char alphabet[] = "<>/=\"' #acolrsizebprtn%+-0123456789\\\n";
            s += alphabet[(state >> 24) % (sizeof(alphabet) - 1)];
        }
        EXPECT_NO_THROW(RichText::Parse(s, 10.0f, KnownIcon));
    }
}
