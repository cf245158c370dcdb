// The snapping row on a fixture of four items 400 units apart in a 1080-wide
// canvas on a 1080 × 1920 screen (one canvas unit is one pixel).
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/ui/ScrollSnapList.h"
#include "support/Harness.h"

namespace garden::testing {
namespace {

// ArrowButton and the scene text spell this path out themselves, so renaming the row means
// changing all three.
const std::string kRow = "Canvas/Row";

// The item has a size but no position: placing it is left to the list, which puts the focused item
// at x = 0.
std::string Item(int i) {
    return R"({ "name": "Item)" + std::to_string(i) + R"(", "rect": { "size": [300, 300] },
               "components": [ { "kind": "Image", "sprite": "ui/button-round" } ] })";
}

// The click is bound by name to a ScrollSnapList method, so `method` has to match a registered
// one. At y = -400 and 160 high, a button spans -480 to -320 and stays clear of the row, which
// ends at -200.
std::string ArrowButton(const std::string& name, int x, const std::string& method) {
    return R"({ "name": ")" + name + R"(", "rect": { "position": [)" + std::to_string(x) + R"(, -400], "size": [160, 160] },
      "components": [ { "kind": "Image", "sprite": "ui/button-round" },
        { "kind": "Button", "onClick": [ { "target": "Canvas/Row", "component": "ScrollSnapList", "method": ")" + method + R"(" } ] } ] })";
}

// The row's own Image fills its 1080 × 400 rectangle, so a drag that starts between two items
// still has something to hit. Scales of 1.2 and 0.8 give an easy middle value of 1.0.
const std::string kScene = R"({ "scene": "SnapFixture", "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [ { "kind": "Camera" } ] },
  { "name": "Canvas", "components": [ { "kind": "Canvas" } ], "children": [
    { "name": "Row", "rect": { "size": [1080, 400] },
      "components": [ { "kind": "Image", "sprite": "ui/white" },
        { "kind": "ScrollSnapList", "content": "./Content", "spacing": 400, "focusedScale": 1.2, "otherScale": 0.8,
          "previousButton": "Canvas/Back", "nextButton": "Canvas/Forward" } ],
      "children": [ { "name": "Content", "rect": { "size": [0, 0] }, "children": [ )" +
    Item(0) + "," + Item(1) + "," + Item(2) + "," + Item(3) + R"( ] } ] },
    )" + ArrowButton("Back", -300, "Previous") + "," + ArrowButton("Forward", 300, "Next") + R"( ] } ] })";

class ScrollSnapListTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.AddScene("SnapFixture", kScene);
        game.Load("SnapFixture");
        game.Step();
    }
    ScrollSnapList& row() { return *game.Get<ScrollSnapList>(kRow); }
    float ScaleOf(int i) { return game.Find(kRow + "/Content/Item" + std::to_string(i))->localScale().x; }
    // A slow drag along the row by `dx` screen pixels (negative: to the left), then time to settle.
    void SlowDrag(float dx) {
        // The path is centred on x = 540, so -190 runs from 635 to 445 and even ±900 stays on the
        // screen (90 to 990). Sixty steps keep it slow, so that the distance decides and not the
        // speed.
        game.Drag(Vec2{540 - dx / 2, 960}, Vec2{540 + dx / 2, 960}, 60);
        game.Seconds(1);
    }

    Harness game;
};

// Dragging left raises the offset. From item 2 (offset 800) a drag of 590 leaves 210, nearest to
// item 1 at 400, while 610 leaves 190, nearest to item 0. From item 3, -900 would lead to 2100,
// and the row returns to 1200.
TEST_F(ScrollSnapListTest, ADragComesToRestOnTheNearestItemAndNeverPastTheEnds) {
    struct Case { int from; float drag; int focused; };
    // Just short of half way stays, just past it goes on; past the ends it comes back.
    for (const Case& c : {Case{0, -190, 0}, Case{0, -210, 1}, Case{1, -190, 1}, Case{1, -210, 2}, Case{2, -210, 3},
                          Case{2, 590, 1}, Case{2, 610, 0}, Case{3, -900, 3}, Case{0, 900, 0}}) {
        SCOPED_TRACE("from " + std::to_string(c.from) + ", drag " + std::to_string(int(c.drag)));
        // Each case starts from its own item, whatever the case before it left behind.
        row().JumpTo(c.from);
        SlowDrag(c.drag);
        EXPECT_EQ(row().focusedIndex(), c.focused);
        EXPECT_FLOAT_EQ(row().scrolled(), 400.0f * float(c.focused)) << "it rests with the item in the middle";
        EXPECT_NEAR(game.Find(kRow + "/Content/Item" + std::to_string(c.focused))->rect().anchoredPosition.x, 0, 0.01);
    }
}

TEST_F(ScrollSnapListTest, TheHalfWayPointBelongsToTheLaterItem) {
    // With items at 0, 400, 800 and 1200, the borders lie at 200, 600 and 1000, and offsets
    // outside the row are held to the first or last item.
    struct Case { float scrolled; int nearest; };
    for (const Case& c : {Case{-500, 0}, Case{199.9f, 0}, Case{200, 1}, Case{999.9f, 2}, Case{1000, 3}, Case{5000, 3}})
        EXPECT_EQ(row().NearestIndex(c.scrolled), c.nearest) << c.scrolled;
}

TEST_F(ScrollSnapListTest, TheFocusedItemIsLargestAndTheOthersShrinkWithTheirDistance) {
    row().JumpTo(1);
    game.Step();
    EXPECT_FLOAT_EQ(ScaleOf(1), 1.2f);
    EXPECT_FLOAT_EQ(ScaleOf(0), 0.8f);
    EXPECT_FLOAT_EQ(ScaleOf(2), 0.8f);
    // Item 3 is two places away and yet no smaller than the neighbours: the shrinking ends at one
    // spacing.
    EXPECT_FLOAT_EQ(ScaleOf(3), 0.8f);

    // Held half way between items 1 and 2: both at the middle size.
    game.driver().PointerDown({540, 960});
    // Twenty moves of 10 pixels take the finger 200 to the left, so the offset goes from 400 to
    // about 600. Half way between 1.2 and 0.8 is 1.0.
    for (int x = 530; x >= 340; x -= 10) {
        game.driver().PointerMove({float(x), 960});
        game.Step();
    }
    // The finger must still be down here, since after a release the row would glide to one of the
    // two items.
    ASSERT_TRUE(row().dragging());
    EXPECT_NEAR(ScaleOf(1), 1.0f, 0.01f);
    EXPECT_NEAR(ScaleOf(2), 1.0f, 0.01f);
    game.driver().PointerUp({340, 960});
    game.Step();
}

TEST_F(ScrollSnapListTest, ForwardAndBackStopAtTheEndsWhereTheirButtonsGo) {
    EXPECT_FALSE(game.Find("Canvas/Back")->activeSelf()) << "nothing before the first item";
    EXPECT_TRUE(game.Find("Canvas/Forward")->activeSelf());
    row().Previous();
    EXPECT_EQ(row().focusedIndex(), 0);
    for (int expected : {1, 2, 3}) {
        // The index is checked straight after each click. The offset gets its second to catch up
        // only at the end of the test.
        game.Click("Canvas/Forward");
        EXPECT_EQ(row().focusedIndex(), expected);
    }
    game.Step();
    EXPECT_FALSE(game.Find("Canvas/Forward")->activeSelf()) << "nothing after the last item";
    row().Next();
    EXPECT_EQ(row().focusedIndex(), 3);
    game.Click("Canvas/Back");
    EXPECT_EQ(row().focusedIndex(), 2);
    game.Seconds(1);
    EXPECT_FLOAT_EQ(row().scrolled(), 800.0f) << "it glides to the item and rests there";
}

TEST_F(ScrollSnapListTest, AQuickFlickGoesOnByOneEvenShortOfHalfWay) {
    // 120 pixels in 3 steps is fast but well short of 200, so by distance alone the row would
    // return to item 0. The way back is the same: 400 - 120 = 280 is still nearest to item 1, yet
    // the flick ends on item 0.
    game.Drag(Vec2{600, 960}, Vec2{480, 960}, 3);
    game.Seconds(1);
    EXPECT_EQ(row().focusedIndex(), 1);
    game.Drag(Vec2{480, 960}, Vec2{600, 960}, 3);
    game.Seconds(1);
    EXPECT_EQ(row().focusedIndex(), 0);
}

}  // namespace
}  // namespace garden::testing
