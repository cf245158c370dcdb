// Buttons, groups, scroll views and masks, driven by pointer input.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"

namespace garden::test {
namespace {

// Drives small interface trees with pointer input and checks what comes out, in the event log or
// in the last frame's draw list. Each test builds its objects on a UiWorld canvas and runs a frame
// to lay them out; then it presses, moves or releases at points measured from the middle of the
// canvas. Button clicks reach the log through bindings such as the ones built here, and other
// clicks through recorders on the objects. Tests that change a mask or group and then look at
// drawing run another frame first.
Binding MarkBinding(GameObject& target, int n) {
    Binding b;
    b.target = target.ref();
    b.kind = &UiTestRecorder::Kind();
    b.method = b.kind->FindMethod("Mark", ArgType::Int);
    b.arg = n;
    return b;
}

// Gives the first item drawn for the object, or null if nothing was drawn for it, so tests also
// use it to check that something is absent. The pointer leads into the list, so look it up again
// after another frame.
const DrawItem* ItemOf(const DrawList& list, const GameObject& o) {
    for (auto& item : list.items)
        if (item.object == &o) return &item;
    return nullptr;
}

// ---------------------------------------------------------------- Button

struct ButtonWorld : UiWorld {
    EventLog log;
    GameObject* target = nullptr;
    GameObject* holder = nullptr;
    GameObject* button = nullptr;
    // Holder sits between the canvas and the button so that a test can put a group above the
    // button. Frame() comes last, when the whole tree stands.
    ButtonWorld() {
        target = &engine.scenes().active().CreateObject("Target");
        Record(*target, log, PointerEvent::None);
        holder = &Rect(*canvas, "Holder", 0, 0, 400, 400);
        button = &Box(*holder, "Play", 0, 0, 200, 100);
        Button& b = button->AddComponent<Button>();
        // Both bindings call the same method with different numbers, so the log shows that both
        // ran and in which order.
        b.onClick = {MarkBinding(*target, 1), MarkBinding(*target, 2)};
        Frame();
    }
};

TEST(ButtonTest, ClickCallsTheBindingsInOrder) {
    ButtonWorld w;
    w.Click(UiWorld::At(0, 0));
    EXPECT_EQ(w.log, (EventLog{"Target:Mark1", "Target:Mark2"}));
}

TEST(ButtonTest, ClickOnAChildLabelReachesTheButton) {
    ButtonWorld w;
    // The label covers the middle of the button, so the click lands on the label first and has to
    // pass up to its parent.
    w.Box(*w.button, "Label", 0, 0, 100, 50);
    w.Click(UiWorld::At(0, 0));
    EXPECT_EQ(w.log, (EventLog{"Target:Mark1", "Target:Mark2"}));
}

TEST(ButtonTest, NonInteractableButtonOrGroupCallsNothing) {
    struct Case {
        const char* what;
        std::function<void(ButtonWorld&)> apply;
    };
    const Case cases[] = {
        {"button", [](ButtonWorld& w) { w.button->GetComponent<Button>()->SetInteractable(false); }},
        {"group above", [](ButtonWorld& w) { w.holder->AddComponent<CanvasGroup>().interactable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonWorld w;
        c.apply(w);
        // Press and release are separate here because pressed() has to be read while the pointer
        // is still down.
        w.Down(UiWorld::At(0, 0));
        EXPECT_FALSE(w.button->GetComponent<Button>()->pressed());
        w.Up(UiWorld::At(0, 0));
        EXPECT_EQ(w.log, EventLog{});
    }
}

TEST(ButtonTest, DragOffTheButtonCancelsTheClick) {
    ButtonWorld w;
    w.Down(UiWorld::At(0, 0));
    // The button reaches 100 to the side and 50 up from the middle, so (300, 300) is well outside
    // it when the pointer is released.
    w.Move(UiWorld::At(300, 300));
    w.Up(UiWorld::At(300, 300));
    EXPECT_EQ(w.log, EventLog{});
}

TEST(ButtonTest, PressedButtonIsDrawnSmallerWithItsTransformAndHitAreaKept) {
    ButtonWorld w;
    const Rect before = *ScreenRectOf(w.engine, *w.button);
    // Half the width is 100, so 99 is just inside the full button, though the shrunken picture may
    // no longer reach it. The release at the same point must still count.
    w.Down(UiWorld::At(99, 0));  // near the right edge
    const DrawItem* item = ItemOf(w.engine.lastFrame(), *w.button);
    ASSERT_NE(item, nullptr);
    EXPECT_NEAR(item->screenRect.w, before.w * Button::pressedScale, 1e-3);
    EXPECT_NEAR(item->screenRect.h, before.h * Button::pressedScale, 1e-3);
    EXPECT_NEAR(item->screenRect.Center().x, before.Center().x, 1e-3);
    // The shrinking is applied to the draw item alone; a scale left on the transform would also
    // change children and layout.
    EXPECT_EQ(w.button->localScale(), (Vec3{1, 1, 1}));
    w.Up(UiWorld::At(99, 0));
    EXPECT_EQ(w.log, (EventLog{"Target:Mark1", "Target:Mark2"})) << "the edge press still clicks";
    EXPECT_NEAR(ItemOf(w.engine.lastFrame(), *w.button)->screenRect.w, before.w, 1e-3);
}

// ---------------------------------------------------------------- CanvasGroup

TEST(CanvasGroupTest, AlphaMultipliesDownTheTreeUntilAGroupIgnoresItsParents) {
    UiWorld w;
    GameObject& outer = w.Rect(*w.canvas, "Outer", 0, 0, 400, 400);
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& middle = w.Rect(outer, "Middle", 0, 0, 400, 400);
    CanvasGroup& mg = middle.AddComponent<CanvasGroup>();
    mg.alpha = 0.5f;
    GameObject& img = w.Box(middle, "Image", 0, 0, 100, 100);
    img.GetComponent<Image>()->color = {1, 0, 0, 0.8f};
    w.Frame();
    // GroupAlpha covers the groups only: 0.5 × 0.5 = 0.25. The image's own 0.8 comes in when it is
    // drawn: 0.8 × 0.25 = 0.2.
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(img), 0.25f);
    EXPECT_NEAR(ItemOf(w.engine.lastFrame(), img)->color.a, 0.2f, 1e-6);
    mg.ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(img), 0.5f);
    // The result stays 0.5 but now comes from Outer: the disabled group loses both its own alpha
    // and its ignoreParentGroups. The image is then drawn at 0.8 × 0.5 = 0.4.
    mg.SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(img), 0.5f) << "a disabled group does nothing";
    w.Frame();
    EXPECT_EQ(ItemOf(w.engine.lastFrame(), img)->color, (Color{1, 0, 0, 0.4f}));
}

TEST(CanvasGroupTest, NotBlockingLetsTheClickThroughToTheElementBelow) {
    UiWorld w;
    EventLog log;
    Record(w.Box(*w.canvas, "Below", 0, 0, 300, 300), log, PointerEvent::Click);
    // Same place and size as Below but added later, so it lies on top and takes the first click.
    GameObject& popup = w.Box(*w.canvas, "PopUp", 0, 0, 300, 300);
    Record(popup, log, PointerEvent::Click);
    CanvasGroup& g = popup.AddComponent<CanvasGroup>();
    w.Frame();
    w.Click(UiWorld::At(0, 0));
    g.blocksRaycasts = false;
    w.Click(UiWorld::At(0, 0));
    EXPECT_EQ(log, (EventLog{"PopUp:Click", "Below:Click"}));
}

// ---------------------------------------------------------------- ScrollRect

// A 400 × 400 viewport over a 400 × 1200 content whose top starts at the
// viewport's top; a stop button sits in the middle of the viewport.
struct ScrollWorld : UiWorld {
    EventLog log;
    GameObject* view = nullptr;
    GameObject* content = nullptr;
    ScrollRect* scroll = nullptr;
    explicit ScrollWorld(float contentWidth = 400) {
        view = &Box(*canvas, "Scroll View", 0, 0, 400, 400);
        view->AddComponent<RectMask>();
        scroll = &view->AddComponent<ScrollRect>();
        // The content spans −1000 to 200 around the view's middle. Its y may run from −400, where
        // the tops meet, to 400, where the bottoms meet.
        content = &Box(*view, "Map", 0, -400, contentWidth, 1200);
        scroll->content = content->ref();
        // 400 above the content's middle, which itself lies at −400, puts the stop at (0, 0),
        // where the drags and clicks begin.
        Record(Box(*content, "Stop", 0, 400, 100, 100), log, PointerEvent::Click);
        Frame();
    }
    // The first move only gets the drag going, so the content travels by exactly the given amount
    // before clamping. Even a drag of zero counts as a drag and not as a click.
    void Drag(Vec2 by) {
        Down(At(0, 0));
        Move(At(0, 20));  // starts the drag; the content follows from here
        Move(At(by.x, 20 + by.y));
        Up(At(by.x, 20 + by.y));
    }
    Vec2 contentPos() const { return content->rect().anchoredPosition; }
};

TEST(ScrollRectTest, VerticalDragMovesTheContentWithinItsBounds) {
    struct Case {
        float dy, expectedY;
    };
    // From −400: 100 gives −300, 1000 would give 600 and stops at 400, and −300 would give −700
    // and stays at −400.
    for (Case c : {Case{100, -300}, Case{1000, 400}, Case{-300, -400}, Case{0, -400}}) {
        SCOPED_TRACE(c.dy);
        ScrollWorld w;
        w.Drag({0, c.dy});
        EXPECT_NEAR(w.contentPos().y, c.expectedY, 1e-3);
        EXPECT_NEAR(w.contentPos().x, 0, 1e-3);
        EXPECT_EQ(w.log, EventLog{}) << "a drag is not a click on the stop under it";
    }
}

TEST(ScrollRectTest, HorizontalMovementOnlyWhenAllowed) {
    for (bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal);
        // Content of 800 in a view of 400 leaves 200 of play to each side. The first drag gives
        // 150; the second would give 650 and stops at 200.
        ScrollWorld w(800);
        w.scroll->horizontal = horizontal;
        w.Drag({150, 0});
        EXPECT_NEAR(w.contentPos().x, horizontal ? 150 : 0, 1e-3);
        w.Drag({500, 0});
        EXPECT_NEAR(w.contentPos().x, horizontal ? 200 : 0, 1e-3) << "clamped at the content's edge";
    }
}

TEST(ScrollRectTest, ClickWithoutDragReachesTheStop) {
    ScrollWorld w;
    w.Click(UiWorld::At(0, 0));
    EXPECT_EQ(w.log, (EventLog{"Stop:Click"}));
}

// ---------------------------------------------------------------- RectMask

TEST(RectMaskTest, ClipsDrawingAndHitsToItsRectangle) {
    UiWorld w;
    GameObject& viewport = w.Rect(*w.canvas, "Viewport", 0, 0, 200, 200);
    RectMask& mask = viewport.AddComponent<RectMask>();
    GameObject& wide = w.Box(viewport, "Wide", 0, 0, 400, 100);
    // Spans 350 to 450 from the middle, while the viewport ends at 100.
    GameObject& outside = w.Box(viewport, "Outside", 400, 0, 100, 100);
    w.Frame();
    const DrawList& list = w.engine.lastFrame();
    const DrawItem* item = ItemOf(list, wide);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->hasClip);
    // The clip is the viewport's rectangle in screen pixels, not that of the image: 540 − 100 =
    // 440 and 960 − 100 = 860.
    EXPECT_EQ(item->clip, (Rect{440, 860, 200, 200}));
    EXPECT_EQ(ItemOf(list, outside), nullptr) << "wholly clipped: not drawn";
    EXPECT_EQ(w.engine.events().RaycastTop(UiWorld::At(50, 0)), &wide);
    // 150 is inside the image, which reaches 200, but beyond the mask's edge at 100. With the mask
    // disabled the same point hits.
    EXPECT_EQ(w.engine.events().RaycastTop(UiWorld::At(150, 0)), nullptr);

    mask.SetEnabled(false);
    w.Frame();
    EXPECT_FALSE(ItemOf(w.engine.lastFrame(), wide)->hasClip);
    EXPECT_EQ(w.engine.events().RaycastTop(UiWorld::At(150, 0)), &wide);
}

TEST(RectMaskTest, NestedMasksIntersect) {
    UiWorld w;
    GameObject& outer = w.Rect(*w.canvas, "Outer", 0, 0, 200, 200);
    outer.AddComponent<RectMask>();
    // Inner spans 0 to 200 and Outer −100 to 100, so only 0 to 100 is left: x from 540 to 640, at
    // full height.
    GameObject& inner = w.Rect(outer, "Inner", 100, 0, 200, 200);
    inner.AddComponent<RectMask>();
    GameObject& img = w.Box(inner, "Image", 0, 0, 300, 300);
    w.Frame();
    const DrawItem* item = ItemOf(w.engine.lastFrame(), img);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->clip, (Rect{540, 860, 100, 200}));
}

}  // namespace
}  // namespace garden::test
