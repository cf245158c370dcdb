// Mark-up texts: runs and their nesting, bad mark-up kept as written, the
// helpers, and what the log keeps and shows.
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/Markup.h"

namespace garden::testing {
namespace {

// The defaults stand for unstyled text, 100 percent and no colour of its own, so a case names only
// what its tags change.
TextStyle Style(bool bold, bool italic, int size = 100, std::optional<Color> color = std::nullopt) {
    TextStyle s;
    s.bold = bold;
    s.italic = italic;
    s.sizePercent = size;
    s.color = color;
    return s;
}

const Color kRed{1, 90.0f / 255, 95.0f / 255, 1};  // "#ff5a5f", the palette's red

TEST(Markup, NestedTagsCombineTheirStyles) {
    // The closing tags undo one level each: after </size></i> the "e" is back at 100 percent and
    // upright, but still bold because <b> is open until the end.
    const auto runs = ParseMarkup("a<b>b<i>c<size=200>d</size></i><color=red>e</color></b>f");
    const std::vector<TextRun> expected{
        {"a", Style(false, false)},
        {"b", Style(true, false)},
        {"c", Style(true, true)},
        {"d", Style(true, true, 200)},
        {"e", Style(true, false, 100, kRed)},
        {"f", Style(false, false)},
    };
    EXPECT_EQ(runs, expected);
    // The inner 50 percent applies to the outer one: 50 × 50 / 100 = 25.
    EXPECT_EQ(ParseMarkup("<size=50><size=50>x</size></size>")[0].style.sizePercent, 25) << "sizes multiply";
}

TEST(Markup, BadMarkUpStaysInTheTextAsWritten) {
    struct Case { std::string text; std::string plain; };
    // A tag counts only with a known name, a usable value and a partner in the right order.
    // Everything else, down to a lone "<", must come through character for character.
    for (const Case& c : {Case{"<b>unclosed", "<b>unclosed"},
                          Case{"closed</b> only", "closed</b> only"},
                          Case{"<blink>x</blink>", "<blink>x</blink>"},
                          Case{"<size=big>x</size>", "<size=big>x</size>"},
                          Case{"<size=0>x</size>", "<size=0>x</size>"},
                          Case{"<color=#12>x</color>", "<color=#12>x</color>"},
                          Case{"<b><i>x</b></i>", "<b>x</b>"},
                          Case{"a < b > c", "a < b > c"},
                          Case{"1 <2", "1 <2"},
                          Case{"<b>ok</b> and <i>ok</i>", "ok and ok"}}) {
        // Stripping and parsing are checked against the same plain text, so the two cannot
        // disagree about which tags are mark-up.
        EXPECT_EQ(StripMarkup(c.text), c.plain) << c.text;
        std::string drawn;
        for (const TextRun& run : ParseMarkup(c.text)) drawn += run.text;
        EXPECT_EQ(drawn, c.plain) << c.text << ": the label draws every character the plain text has";
    }
    // In "<b><i>x</b></i>" only the italic pair is mark-up: the bold tags show.
    const auto runs = ParseMarkup("<b><i>x</b></i>");
    // Fatal, because the next lines index the runs and a shorter vector would be read past its
    // end.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (TextRun{"<b>", Style(false, false)}));
    EXPECT_EQ(runs[1], (TextRun{"x</b>", Style(false, true)}));
}

TEST(Markup, HelpersWrapTextsInTags) {
    EXPECT_EQ(Bold("hi"), "<b>hi</b>");
    EXPECT_EQ(Italic("hi"), "<i>hi</i>");
    EXPECT_EQ(Sized("hi", 150), "<size=150>hi</size>");
    EXPECT_EQ(Coloured("hi", "#3fa9f5"), "<color=#3fa9f5>hi</color>");
    EXPECT_EQ(StripMarkup(Bold(Italic(Coloured(Sized("x", 120), "green")))), "x");
}

TEST(Markup, TheTerminalGetsColoursAndPlainLinesStayUntouched) {
    EXPECT_EQ(MarkupToAnsi("plain"), "plain");
    // Every run begins with a reset, so no style leaks in from the run before it, and the line
    // ends with one more. Text without mark-up gets no codes at all.
    EXPECT_EQ(MarkupToAnsi("a<b>b</b>"), "\x1b[0ma\x1b[0m\x1b[1mb\x1b[0m");
    // The codes come in a fixed order, italic before colour, although the colour tag is the outer
    // one here.
    EXPECT_EQ(MarkupToAnsi("<color=#ff0000><i>r</i></color>"), "\x1b[0m\x1b[3m\x1b[38;2;255;0;0mr\x1b[0m");
}

TEST(Markup, TheLogKeepsPlainLinesAndEchoesColoursOnlyToATerminal) {
    for (bool terminal : {false, true}) {
        Log log;
        std::vector<std::string> echoed;
        // Each line is copied into a string, so the later comparison does not depend on how long
        // the view stays valid.
        log.SetEcho([&](std::string_view l) { echoed.emplace_back(l); });
        log.SetEchoColours(terminal);
        log.Write("Scene " + Bold("Home"));
        log.Error(Coloured("bad", "red") + " data");
        // What the log keeps is the same in both passes: the colour setting reaches the echo
        // alone.
        EXPECT_EQ(log.TakeLines(), (std::vector<std::string>{"Scene Home", "Error: bad data"}));
        if (terminal)
            EXPECT_EQ(echoed, (std::vector<std::string>{"\x1b[0mScene \x1b[0m\x1b[1mHome\x1b[0m",
                                                        "\x1b[0mError: \x1b[0m\x1b[38;2;255;90;95mbad\x1b[0m data\x1b[0m"}));
        else
            EXPECT_EQ(echoed, (std::vector<std::string>{"Scene Home", "Error: bad data"}));
    }
}

}  // namespace
}  // namespace garden::testing
