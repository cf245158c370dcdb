// The self-sizing panel on fixtures, measured by the headless text measure:
// each character 0.55 × the font size wide, each line 1.2 × the size high.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/ui/FitContainer.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"

namespace garden::testing {
namespace {

// Both arguments are pasted into the JSON as they are. The children follow a comma after Frame, so
// at least one object is needed, separated by commas and with none at the end. Frame is stretched
// over the panel and so must not count as content.
std::string PanelScene(const std::string& fitter, const std::string& children) {
    return R"({ "scene": "FitFixture", "objects": [
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [ { "kind": "Camera" } ] },
      { "name": "Canvas", "components": [ { "kind": "Canvas" } ], "children": [
        { "name": "Panel", "rect": { "size": [100, 100] }, "components": [ )" + fitter + R"( ], "children": [
          { "name": "Frame", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
            "components": [ { "kind": "Image", "sprite": "ui/panel" } ] },
          )" + children + R"( ] } ] } ] })";
}

// The 10 × 10 start size is a placeholder that the fitter must replace with the measured text.
// Bold is set to false because bold characters are measured wider.
const std::string kTitle = R"({ "name": "Title", "rect": { "size": [10, 10] },
    "components": [ { "kind": "Text", "text": "Hello", "fontSize": 50, "bold": false } ] })";
const std::string kIcon = R"({ "name": "Icon", "rect": { "size": [120, 80] }, "components": [ { "kind": "Image", "sprite": "ui/star" } ] })";
// Larger than the other fixtures, so counting this inactive child by mistake would show at once in
// the panel's size.
const std::string kHidden = R"({ "name": "Hidden", "active": false, "rect": { "size": [500, 500] } })";

// Loads the scene and runs one frame, so the sizes a test reads first are those after a single
// layout pass.
struct Fitted {
    Harness game;
    explicit Fitted(const std::string& scene) {
        game.AddScene("FitFixture", scene);
        game.Load("FitFixture");
        game.Step();
    }
    // An empty name means the panel itself. For a stretched child sizeDelta is the difference from
    // its parent's size, not a size of its own.
    Vec2 Size(const std::string& child = "") {
        return game.Find("Canvas/Panel" + (child.empty() ? "" : "/" + child))->rect().sizeDelta;
    }
    Vec2 At(const std::string& child) { return game.Find("Canvas/Panel/" + child)->rect().anchoredPosition; }
};

// At size 50 a character is 27.5 wide, or 30 in bold. "Grüße" has five characters but more bytes
// in UTF-8, and still measures 137.5. In "ab\nabcd\n" the widest line gives 4 × 27.5 = 110, and
// the last break opens a third, empty line: 3 × 60 = 180. Empty text still has the height of one
// line.
TEST(HeadlessTextSize, CountsCharactersNotBytesAndLinesAtTheirBreaks) {
    struct Case { std::string text; bool bold; Vec2 size; };
    for (const Case& c : {Case{"Hello", false, {137.5f, 60}}, Case{"Hello", true, {150, 60}},
                          Case{"Grüße", false, {137.5f, 60}}, Case{"ab\nabcd\n", false, {110, 180}}, Case{"", false, {0, 60}}}) {
        const Vec2 s = HeadlessTextSize(c.text, 50, c.bold);
        EXPECT_FLOAT_EQ(s.x, c.size.x) << c.text;
        EXPECT_FLOAT_EQ(s.y, c.size.y) << c.text;
    }
}

TEST(FitContainer, AColumnStacksItsShownChildrenFromTheTopAndTakesTheirSizeWithPadding) {
    Fitted f(PanelScene(R"({ "kind": "FitContainer", "padding": [40, 30], "spacing": 20, "minSize": [300, 0] })",
                        kTitle + "," + kIcon + "," + kHidden));
    // The text: 5 × 27.5 = 137.5, a tenth of the size to spare, rounded up; one line of 60.
    EXPECT_FLOAT_EQ(f.Size("Title").x, 143);
    // The hidden child adds neither its 500 nor another gap of 20.
    EXPECT_FLOAT_EQ(f.Size("Title").y, 60);
    // Content 143 × (60 + 20 + 80); padding 80 × 60; at least 300 wide.
    EXPECT_FLOAT_EQ(f.Size().x, 300);
    EXPECT_FLOAT_EQ(f.Size().y, 220);
    // Positions are centres measured from the panel's centre. The top is at 110 and the padding
    // leaves 80; half the title's 60 gives 50. The icon starts at 80 - 60 - 20 = 0, and half of
    // its 80 gives -40.
    EXPECT_FLOAT_EQ(f.At("Title").y, 50);
    EXPECT_FLOAT_EQ(f.At("Icon").y, -40);
    EXPECT_FLOAT_EQ(f.At("Icon").x, 0);
    EXPECT_FLOAT_EQ(f.Size("Frame").x, 0) << "the stretched frame is left to grow with the panel";
}

TEST(FitContainer, ARowPlacesChildrenFromTheLeftAndGrowsWithItsText) {
    Fitted f(PanelScene(R"({ "kind": "FitContainer", "direction": "Horizontal", "padding": [40, 30], "spacing": 20, "minSize": [300, 0] })",
                        kIcon + R"(, { "name": "Count", "rect": { "size": [10, 10] },
                           "components": [ { "kind": "Text", "text": "12", "fontSize": 100, "bold": false } ] })"));
    // Icon 120 + 20 + text 2 × 55 + 10: 260 along, 120 high.
    EXPECT_FLOAT_EQ(f.Size().x, 340);
    // Across the row the tallest child counts: the text's 120, not the icon's 80, plus 60 of
    // padding.
    EXPECT_FLOAT_EQ(f.Size().y, 180);
    // The content starts at -170 + 40 = -130. The icon's centre is 60 further, at -70; the text
    // starts at -130 + 120 + 20 = 10 and its centre is at 70.
    EXPECT_FLOAT_EQ(f.At("Icon").x, -70);
    EXPECT_FLOAT_EQ(f.At("Count").x, 70);

    f.game.Get<Text>("Canvas/Panel/Count")->SetText("1234");
    f.game.Step();
    EXPECT_FLOAT_EQ(f.Size().x, 450) << "two more digits, 110 more";
}

// At 27.5 a character, 300 has room for ten: "three four" is 275 wide, while eleven would need
// 302.5. The limit holds for the text, not the panel; adding 5 to spare and 20 of padding makes
// the panel 300 wide here.
TEST(FitContainer, ALongTextWrapsByWordsAtTheWidthGiven) {
    Fitted f(PanelScene(R"({ "kind": "FitContainer", "padding": [10, 10], "maxTextWidth": 300 })",
                        R"({ "name": "Message", "rect": { "size": [10, 10] },
                           "components": [ { "kind": "Text", "text": "one two three four five", "fontSize": 50, "bold": false } ] })"));
    // "one two" / "three four" / "five": the widest line has 10 characters.
    EXPECT_FLOAT_EQ(f.Size("Message").x, 280);
    EXPECT_FLOAT_EQ(f.Size("Message").y, 180);
    EXPECT_FLOAT_EQ(f.Size().x, 300);
    EXPECT_FLOAT_EQ(f.Size().y, 200);
}

// Padding alone would give 80 × 60, so both sides come from the minimum. The stretched frame does
// not count as a shown child.
TEST(FitContainer, AnEmptyPanelKeepsItsMinimumSize) {
    Fitted f(PanelScene(R"({ "kind": "FitContainer", "padding": [40, 30], "minSize": [200, 150] })", kHidden));
    EXPECT_FLOAT_EQ(f.Size().x, 200);
    EXPECT_FLOAT_EQ(f.Size().y, 150);
}

TEST(FitContainer, APinnedChildRidesItsEdgeAndABoxInsideSettlesInTheSameFrame) {
    // Both anchors sit on the top edge, which takes the ribbon out of the stack. Its width of 200
    // would make the panel 280 wide if it were counted.
    const std::string ribbon = R"({ "name": "Ribbon",
        "rect": { "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "position": [0, -10], "size": [200, 50] } })";
    const std::string box = R"({ "name": "Box", "rect": { "size": [10, 10] },
        "components": [ { "kind": "FitContainer", "padding": [10, 10] } ], "children": [ )" + kTitle + R"( ] })";
    Fitted f(PanelScene(R"({ "kind": "FitContainer", "padding": [40, 30], "spacing": 20 })", ribbon + "," + kIcon + "," + box));
    // The box: its title 143 × 60 and 10 around. The panel stacks the icon and
    // the box: 163 wide, 80 + 20 + 80 high, with its padding; the ribbon is
    // not stacked and keeps its place under the top edge.
    EXPECT_EQ(f.Size("Box"), (Vec2{163, 80}));
    EXPECT_EQ(f.Size(), (Vec2{243, 240}));
    EXPECT_EQ(f.At("Icon"), (Vec2{0, 50}));
    EXPECT_EQ(f.At("Box"), (Vec2{0, -50}));
    EXPECT_EQ(f.At("Ribbon"), (Vec2{0, -10}));
    EXPECT_EQ(f.Size("Ribbon"), (Vec2{200, 50}));

    // A longer title: one frame later the box and the panel both fit it
    // (11 × 27.5 = 302.5, and 5 to spare).
    f.game.Get<Text>("Canvas/Panel/Box/Title")->SetText("Hello there");
    f.game.Step();
    // The title is rounded up from 307.5 to 308, the box adds 20 and the panel 80 more. The
    // heights stay, since the text is still one line.
    EXPECT_EQ(f.Size("Box"), (Vec2{328, 80}));
    EXPECT_EQ(f.Size(), (Vec2{408, 240}));
}

}  // namespace
}  // namespace garden::testing
