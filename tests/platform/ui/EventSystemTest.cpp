// Pointer dispatch scenarios on small canvases: what is hit, who receives
// which event, and in what order.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectMask.h"

namespace garden::test {
namespace {

// These masks name the events a recorder handles. An event outside the mask goes on to a handler
// further up the parents, so a mask shapes the dispatch as well as the log.
constexpr PointerEvent kPress = PointerEvent::Down | PointerEvent::Up | PointerEvent::Click;
constexpr PointerEvent kHover = PointerEvent::Enter | PointerEvent::Exit;
// Click is left out, so a log taken with this mask says nothing about whether a drag suppresses
// the click. A test that wants to show that has to add Click itself.
constexpr PointerEvent kDrag = PointerEvent::Down | PointerEvent::Up | PointerEvent::BeginDrag |
                               PointerEvent::Drag | PointerEvent::EndDrag;

// ---------------------------------------------------------------- hit testing

TEST(EventSystemHitTest, LaterSiblingsAndChildrenAreOnTop) {
    // A covers x from -100 to 100 and B from 50 to 250, so 75 lies in both and goes to B, the
    // later sibling. AChild covers -75 to -25: -90 misses it and hits A, while -50 is inside both
    // and goes to the child. 400 is outside them all.
    UiWorld w;
    GameObject& a = w.Box(*w.canvas, "A", 0, 0, 200, 200);
    GameObject& b = w.Box(*w.canvas, "B", 150, 0, 200, 200);
    GameObject& child = w.Box(a, "AChild", -50, 0, 50, 50);
    w.Frame();
    const EventSystem& es = w.engine.events();
    EXPECT_EQ(es.RaycastTop(UiWorld::At(75, 0)), &b);
    EXPECT_EQ(es.RaycastTop(UiWorld::At(-90, 0)), &a);
    EXPECT_EQ(es.RaycastTop(UiWorld::At(-50, 10)), &child);
    EXPECT_EQ(es.RaycastTop(UiWorld::At(400, 0)), nullptr);
}

TEST(EventSystemHitTest, CanvasSortingOrderDecidesBetweenCanvases) {
    UiWorld w;
    GameObject& low = w.Box(*w.canvas, "OnFirstCanvas", 0, 0, 100, 100);
    GameObject& second = w.engine.scenes().active().CreateObject("SecondCanvas");
    // The new canvas keeps its default sorting order, which the first check relies on being equal
    // to that of the first canvas. The two boxes share one place and size, so nothing but canvas
    // order can decide.
    Canvas& c2 = second.AddComponent<Canvas>();
    GameObject& other = w.Box(second, "OnSecondCanvas", 0, 0, 100, 100);
    w.Frame();
    const Vec2 p = UiWorld::At(0, 0);
    EXPECT_EQ(w.engine.events().RaycastTop(p), &other) << "equal order: the later canvas is on top";
    // No frame runs between the change and the hit test, so the order has to be read at the time
    // of the query.
    c2.sortingOrder = -1;
    EXPECT_EQ(w.engine.events().RaycastTop(p), &low);
    c2.sortingOrder = 3;
    EXPECT_EQ(w.engine.events().RaycastTop(p), &other);
}

// Each way of taking the top box out of hit tests lets the box under it be hit.
TEST(EventSystemHitTest, ElementsThatDoNotTakeHitsAreSkipped) {
    // A case changes either the box itself or the holder above it, so the table covers both a
    // box's own state and state it inherits from its parent.
    struct Case {
        const char* what;
        std::function<void(GameObject& top, GameObject& holder)> apply;
    };
    const Case cases[] = {
        {"raycastTarget off", [](GameObject& t, GameObject&) { t.GetComponent<Image>()->raycastTarget = false; }},
        {"image disabled", [](GameObject& t, GameObject&) { t.GetComponent<Image>()->SetEnabled(false); }},
        {"object hidden", [](GameObject& t, GameObject&) { t.SetActive(false); }},
        {"holder hidden", [](GameObject&, GameObject& h) { h.SetActive(false); }},
        {"group stops blocking", [](GameObject&, GameObject& h) { h.AddComponent<CanvasGroup>().blocksRaycasts = false; }},
        {"outside the mask", [](GameObject&, GameObject& h) {
             // The holder shrinks to x from -5 to 5 while Top still covers 0 to 100. The tested
             // point at 50 is therefore inside Top but outside the mask.
             h.rect().sizeDelta = {10, 10};
             h.AddComponent<RectMask>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps one change, such as a hidden holder, from leaking into
        // the next.
        UiWorld w;
        GameObject& under = w.Box(*w.canvas, "Under", 0, 0, 300, 300);
        // The holder also covers the tested point and lies above Under, yet Under is the expected
        // hit. A plain rect without an image must not take hits itself.
        GameObject& holder = w.Rect(*w.canvas, "Holder", 0, 0, 300, 300);
        GameObject& top = w.Box(holder, "Top", 50, 0, 100, 100);
        w.Frame();
        // Proves that Top is hit before the change. Without this check a case would also pass if
        // Top had not been reachable in the first place.
        ASSERT_EQ(w.engine.events().RaycastTop(UiWorld::At(50, 0)), &top);
        c.apply(top, holder);
        EXPECT_EQ(w.engine.events().RaycastTop(UiWorld::At(50, 0)), &under);
    }
}

// What a handler changes is seen by the very next event of the same frame, as
// if it came a frame later.
TEST(EventSystemHitTest, WhatAHandlerChangesIsSeenByTheNextEventOfTheSameFrame) {
    // Both runs expect the same log. The two-frame run shows the plain behaviour, and the
    // one-frame run must match it, which fails if the release reuses the hit result of the press.
    for (bool oneFrame : {false, true}) {
        SCOPED_TRACE(oneFrame ? "press and release in one frame" : "press and release in two frames");
        UiWorld w;
        std::vector<std::string> log;
        GameObject& button = w.Box(*w.canvas, "Button", 0, 0, 200, 200);
        GameObject& cover = w.Box(*w.canvas, "Cover", 0, 0, 200, 200);  // the later sibling: on top
        // The cover starts hidden so that the press reaches the button. The Down handler then
        // shows it, which puts it between the button and the release.
        cover.SetActive(false);
        Record(button, log, kPress).action = [&](UiTestRecorder&, PointerEvent e, const PointerEventData&) {
            if (e == PointerEvent::Down) cover.SetActive(true);
        };
        w.Frame();
        const Vec2 p = UiWorld::At(0, 0);
        if (oneFrame) {
            // Both events are queued before the frame runs, so the cover appears while the release
            // is still waiting in the same queue.
            w.engine.input().Push({InputEvent::Type::PointerDown, p});
            w.engine.input().Push({InputEvent::Type::PointerUp, p});
            w.Frame();
        } else {
            w.Click(p);
        }
        // Up still goes to the button because it received the press. Click also needs the object
        // under the release to lead to the same click handler, and the cover does not.
        EXPECT_EQ(log, (std::vector<std::string>{"Button:Down", "Button:Up"})) << "released over the cover: no click";
    }
}

TEST(EventSystemHitTest, AHitTestBetweenFramesSeesTheSceneAsItIsNow) {
    UiWorld w;
    GameObject& under = w.Box(*w.canvas, "Under", 0, 0, 300, 300);
    const Vec2 p = UiWorld::At(0, 0);
    w.Move(p);  // a frame whose events ran hit tests
    // Top is created after the last frame, and the query must still find it at once. A hit list
    // kept from the move would answer with Under here, and with Top again after it is hidden.
    GameObject& top = w.Box(*w.canvas, "Top", 0, 0, 100, 100);
    EXPECT_EQ(w.engine.events().RaycastTop(p), &top);
    top.SetActive(false);
    EXPECT_EQ(w.engine.events().RaycastTop(p), &under);
}

// The outer group takes Inner out of hit tests although Inner has no group of its own. Once Inner
// has a group that ignores its parents, that group's default of blocking counts instead of the
// outer setting.
TEST(EventSystemHitTest, GroupThatIgnoresParentsBlocksAgain) {
    UiWorld w;
    GameObject& outer = w.Rect(*w.canvas, "Outer", 0, 0, 300, 300);
    outer.AddComponent<CanvasGroup>().blocksRaycasts = false;
    GameObject& inner = w.Box(outer, "Inner", 0, 0, 100, 100);
    w.Frame();
    EXPECT_EQ(w.engine.events().RaycastTop(UiWorld::At(0, 0)), nullptr);
    inner.AddComponent<CanvasGroup>().ignoreParentGroups = true;
    EXPECT_EQ(w.engine.events().RaycastTop(UiWorld::At(0, 0)), &inner);
}

// The collider and the box share one screen point. The collider is found while no element covers
// it, and the box wins as soon as it exists, so interface elements are preferred to world objects.
TEST(EventSystemHitTest, WorldCollidersAnswerWhereNoInterfaceElementIs) {
    UiWorld w;
    GameObject& thing = w.engine.scenes().active().CreateObject("Thing");
    thing.SetLocalPosition({0, 3, 0});
    thing.AddComponent<BoxCollider2D>();
    w.Frame();
    // World y = 3 is 3/10 of the view above the centre: 576 pixels.
    const Vec2 p = UiWorld::At(0, 576);
    EXPECT_EQ(w.engine.events().RaycastTop(p), &thing);
    GameObject& cover = w.Box(*w.canvas, "Cover", 0, 576, 50, 50);
    EXPECT_EQ(w.engine.events().RaycastTop(p), &cover);
}

// ---------------------------------------------------------------- press and click

TEST(EventSystemClick, TopmostElementGetsPressAndClick) {
    // The point at 75 lies in both boxes. A's recorder takes the same events as B's, so the
    // missing A entries show that an event is not passed on to siblings underneath.
    UiWorld w;
    EventLog log;
    Record(w.Box(*w.canvas, "A", 0, 0, 200, 200), log);
    Record(w.Box(*w.canvas, "B", 150, 0, 200, 200), log);
    w.Frame();
    w.Click(UiWorld::At(75, 0));
    EXPECT_EQ(log, (EventLog{"B:Enter", "B:Down", "B:Up", "B:Click"}));
}

// The handler is looked up separately for Down, Up and Click. The pressed child stops Down; Up
// passes Child and Parent, which do not handle it, and reaches Grand; Click stops at Parent, so
// Grand gets none although it handles Click too.
TEST(EventSystemClick, EachEventGoesToTheNearestHandlerUpTheParents) {
    UiWorld w;
    EventLog log;
    GameObject& grand = w.Rect(*w.canvas, "Grand", 0, 0, 400, 400);
    Record(grand, log, PointerEvent::Click | PointerEvent::Up);
    GameObject& parent = w.Rect(grand, "Parent", 0, 0, 300, 300);
    Record(parent, log, PointerEvent::Click);
    GameObject& child = w.Box(parent, "Child", 0, 0, 100, 100);
    Record(child, log, PointerEvent::Down);
    w.Frame();
    w.Click(UiWorld::At(0, 0));
    EXPECT_EQ(log, (EventLog{"Child:Down", "Grand:Up", "Parent:Click"}));
}

TEST(EventSystemClick, DisabledHandlerIsPassedOver) {
    UiWorld w;
    EventLog log;
    GameObject& parent = w.Rect(*w.canvas, "Parent", 0, 0, 300, 300);
    Record(parent, log, PointerEvent::Click);
    GameObject& child = w.Box(parent, "Child", 0, 0, 100, 100);
    // The child's recorder handles Click but is disabled, so the search up the parents must treat
    // it as if it were not there and not let it swallow the event.
    Record(child, log, PointerEvent::Click).SetEnabled(false);
    w.Frame();
    w.Click(UiWorld::At(0, 0));
    EXPECT_EQ(log, (EventLog{"Parent:Click"}));
}

// Up belongs to the object that took the press, wherever the pointer is by then. B lies under the
// release but took no press, so it gets neither Up nor Click.
TEST(EventSystemClick, ReleaseOverAnotherHandlerGivesNoClick) {
    UiWorld w;
    EventLog log;
    Record(w.Box(*w.canvas, "A", -200, 0, 100, 100), log, kPress);
    Record(w.Box(*w.canvas, "B", 200, 0, 100, 100), log, kPress);
    w.Frame();
    w.Down(UiWorld::At(-200, 0));
    w.Move(UiWorld::At(200, 0));
    w.Up(UiWorld::At(200, 0));
    EXPECT_EQ(log, (EventLog{"A:Down", "A:Up"}));
}

// What is compared is the click handler found from the press and from the release, not the boxes
// that were hit. Left and Right differ, but both lead to Parent. Distance does not matter either:
// the 400 pixels between them start no drag, since nothing here handles one.
TEST(EventSystemClick, ReleaseAnywhereUnderTheSameClickHandlerClicks) {
    UiWorld w;
    EventLog log;
    GameObject& parent = w.Rect(*w.canvas, "Parent", 0, 0, 600, 200);
    Record(parent, log, PointerEvent::Click);
    w.Box(parent, "Left", -200, 0, 100, 100);
    w.Box(parent, "Right", 200, 0, 100, 100);
    w.Frame();
    w.Down(UiWorld::At(-200, 0));
    w.Up(UiWorld::At(200, 0));
    EXPECT_EQ(log, (EventLog{"Parent:Click"}));
}

// A covers -50 to 50 on both axes, so the press misses it. A release that has no press receiver
// gives no Up either, even with a handler right under it.
TEST(EventSystemClick, PressOnNothingClicksNothing) {
    UiWorld w;
    EventLog log;
    Record(w.Box(*w.canvas, "A", 0, 0, 100, 100), log, kPress);
    w.Frame();
    w.Down(UiWorld::At(300, 300));
    w.Up(UiWorld::At(0, 0));
    EXPECT_EQ(log, EventLog{});
}

// ---------------------------------------------------------------- enter and exit

TEST(EventSystemHover, EnterAndExitFollowTheHoveredChain) {
    UiWorld w;
    EventLog log;
    GameObject& panel = w.Rect(*w.canvas, "Panel", 0, 0, 600, 200);
    Record(panel, log, kHover);
    Record(w.Box(panel, "A", -200, 0, 100, 100), log, kHover);
    Record(w.Box(panel, "B", 200, 0, 100, 100), log, kHover);
    w.Frame();
    w.Move(UiWorld::At(-200, 0));
    w.Move(UiWorld::At(-190, 0));  // same object: nothing new
    w.Move(UiWorld::At(200, 0));
    w.Move(UiWorld::At(0, 500));
    EXPECT_EQ(log, (EventLog{"A:Enter", "Panel:Enter", "A:Exit", "B:Enter", "B:Exit", "Panel:Exit"}));
}

// No move comes before the press, as with a touch. The press itself has to update the hovered
// object, and it does so before Down is sent.
TEST(EventSystemHover, PressOnANewObjectEntersItFirst) {
    UiWorld w;
    EventLog log;
    Record(w.Box(*w.canvas, "A", 0, 0, 100, 100), log, kHover | PointerEvent::Down);
    w.Frame();
    w.Down(UiWorld::At(0, 0));
    EXPECT_EQ(log, (EventLog{"A:Enter", "A:Down"}));
}

// ---------------------------------------------------------------- drag and drop

TEST(EventSystemDrag, DragStartsPastTheThresholdAndEndsWithoutClick) {
    UiWorld w;
    EventLog log;
    UiTestRecorder& item = Record(w.Box(*w.canvas, "Item", 0, 0, 200, 200), log, kDrag | PointerEvent::Click);
    w.Frame();
    w.Down(UiWorld::At(0, 0));
    w.Move(UiWorld::At(6, 0));
    w.Move(UiWorld::At(10, 0));  // exactly at the threshold: not yet
    w.Move(UiWorld::At(20, 0));
    w.Move(UiWorld::At(40, 0));
    w.Move(UiWorld::At(60, 0));
    w.Up(UiWorld::At(60, 0));
    EXPECT_EQ(log, (EventLog{"Item:Down", "Item:BeginDrag", "Item:Drag", "Item:Drag", "Item:EndDrag", "Item:Up"}));
    // One position is stored per logged event, so index 1 belongs to BeginDrag and index 3 to the
    // second Drag. The assert stops the test before a short list is indexed past its end.
    ASSERT_EQ(item.positions.size(), 6u);
    EXPECT_EQ(item.positions[1], UiWorld::At(20, 0)) << "the drag starts at the current position";
    EXPECT_EQ(item.positions[3], UiWorld::At(60, 0));
}

// Handle covers Holder and has no recorder, so the drag handler is found among its parents. It is
// fixed from then on: at 400 the pointer is over Elsewhere, which handles the same events and must
// get none.
TEST(EventSystemDrag, DragStaysWithTheHandlerAboveThePressedObject) {
    UiWorld w;
    EventLog log;
    GameObject& holder = w.Rect(*w.canvas, "Holder", 0, 0, 100, 100);
    Record(holder, log, PointerEvent::BeginDrag | PointerEvent::Drag | PointerEvent::EndDrag);
    w.Box(holder, "Handle", 0, 0, 100, 100);
    Record(w.Box(*w.canvas, "Elsewhere", 400, 0, 100, 100), log, PointerEvent::Drag | PointerEvent::BeginDrag);
    w.Frame();
    w.Down(UiWorld::At(0, 0));
    w.Move(UiWorld::At(400, 0));
    w.Move(UiWorld::At(410, 0));
    w.Up(UiWorld::At(410, 0));
    EXPECT_EQ(log, (EventLog{"Holder:BeginDrag", "Holder:Drag", "Holder:EndDrag"}));
}

// The move of 100 is far past the threshold and stays inside Plain, which reaches to 150. Without
// a drag handler the distance alone must not cost the click.
TEST(EventSystemDrag, NoDragHandlerMeansNoDrag) {
    UiWorld w;
    EventLog log;
    Record(w.Box(*w.canvas, "Plain", 0, 0, 300, 300), log, kPress);
    w.Frame();
    w.Down(UiWorld::At(0, 0));
    w.Move(UiWorld::At(100, 0));
    w.Up(UiWorld::At(100, 0));
    EXPECT_EQ(log, (EventLog{"Plain:Down", "Plain:Up", "Plain:Click"})) << "still over it: a click";
}

// The dragged item follows the pointer; the bin under the release point gets the
// drop only when the item stopped blocking hit tests, and always before the
// item's drag end.
TEST(EventSystemDrag, DropReachesTheObjectUnderThePointerBeforeTheDragEnds) {
    struct Case {
        const char* how;
        std::function<void(UiTestRecorder&)> stopBlocking;  // nullptr: keeps blocking
        EventLog expected;
    };
    // The two ways of letting hits through expect the same log. It differs from the first case in
    // one entry, the Drop between the last Drag and EndDrag.
    const Case cases[] = {
        {"keeps blocking", nullptr, {"Item:Down", "Item:BeginDrag", "Item:Drag", "Item:EndDrag", "Item:Up"}},
        {"raycastTarget off",
         [](UiTestRecorder& r) { r.GetComponent<Image>()->raycastTarget = false; },
         {"Item:Down", "Item:BeginDrag", "Item:Drag", "Bin:Drop", "Item:EndDrag", "Item:Up"}},
        {"group stops blocking",
         [](UiTestRecorder& r) { r.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; },
         {"Item:Down", "Item:BeginDrag", "Item:Drag", "Bin:Drop", "Item:EndDrag", "Item:Up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        UiWorld w;
        EventLog log;
        GameObject& bin = w.Box(*w.canvas, "Bin", 300, 0, 200, 200);
        Record(bin, log, PointerEvent::Drop);
        GameObject& item = w.Box(*w.canvas, "Item", 0, 0, 100, 100);
        UiTestRecorder& r = Record(item, log, kDrag);
        UiWorld* world = &w;
        r.action = [&, world](UiTestRecorder& self, PointerEvent e, const PointerEventData& d) {
            // The test for an empty function is needed because calling an empty std::function
            // throws. Blocking is switched off at BeginDrag, after the press has already found the
            // item.
            if (e == PointerEvent::BeginDrag && c.stopBlocking) c.stopBlocking(self);
            if (e == PointerEvent::Drag) {
                // Moves the item to the pointer, so at the release it covers 250 to 350 and lies
                // on top of the bin. If it stayed at 0, the bin would be free and the first case
                // would get a Drop as well.
                Vec3 p = world->camera->GetComponent<Camera>()->ScreenToWorldPoint({d.position.x, d.position.y, 0});
                self.gameObject().SetPosition({p.x, p.y, 10});
            }
        };
        w.Frame();
        w.Down(UiWorld::At(0, 0));
        w.Move(UiWorld::At(20, 0));
        w.Move(UiWorld::At(300, 0));
        w.Up(UiWorld::At(300, 0));
        EXPECT_EQ(log, c.expected);
    }
}

// The pointer stays inside Tool at 0, 20 and 30, and Stain lies under it throughout. Once Tool
// takes no more hits Stain becomes the hovered object and gets Enter before the next Drag, while
// the drag itself stays with Tool.
TEST(EventSystemDrag, ObjectsUnderADraggedItemThatStoppedBlockingGetEnter) {
    for (bool stops : {false, true}) {
        SCOPED_TRACE(stops ? "stops blocking" : "keeps blocking");
        UiWorld w;
        EventLog log;
        Record(w.Box(*w.canvas, "Stain", 0, 0, 400, 400), log, PointerEvent::Enter);
        GameObject& tool = w.Box(*w.canvas, "Tool", 0, 0, 100, 100);
        UiTestRecorder& r = Record(tool, log, PointerEvent::BeginDrag | PointerEvent::Drag);
        r.action = [stops](UiTestRecorder& self, PointerEvent e, const PointerEventData&) {
            if (e == PointerEvent::BeginDrag && stops) self.GetComponent<Image>()->raycastTarget = false;
        };
        w.Frame();
        w.Down(UiWorld::At(0, 0));
        w.Move(UiWorld::At(20, 0));
        w.Move(UiWorld::At(30, 0));
        const EventLog expected = stops ? EventLog{"Tool:BeginDrag", "Stain:Enter", "Tool:Drag"}
                                        : EventLog{"Tool:BeginDrag", "Tool:Drag"};
        EXPECT_EQ(log, expected);
    }
}

// ---------------------------------------------------------------- hidden and destroyed

TEST(EventSystemLifetime, HiddenPressReceiverGetsNoReleaseOrClick) {
    UiWorld w;
    EventLog log;
    GameObject& a = w.Box(*w.canvas, "A", 0, 0, 100, 100);
    Record(a, log, kPress);
    w.Frame();
    w.Down(UiWorld::At(0, 0));
    a.SetActive(false);
    w.Up(UiWorld::At(0, 0));
    // Showing A again after the release must not bring back the events it missed while hidden.
    a.SetActive(true);
    EXPECT_EQ(log, (EventLog{"A:Down"}));
}

TEST(EventSystemLifetime, DestroyedPressReceiverGetsNothingMore) {
    for (bool now : {false, true}) {
        SCOPED_TRACE(now ? "DestroyNow" : "Destroy");
        UiWorld w;
        EventLog log;
        // Below lies under the pointer at the release and handles the same press events. It must
        // not inherit the press of the destroyed object, so it stays out of the log.
        Record(w.Box(*w.canvas, "Below", 0, 0, 300, 300), log, kPress);
        GameObject& a = w.Box(*w.canvas, "A", 0, 0, 100, 100);
        // The receiver is destroyed from inside its own Down handler, while that event is being
        // delivered. BeginDrag is in the mask so that the later move of 40 would show up if the
        // press were still remembered.
        Record(a, log, kPress | PointerEvent::BeginDrag).action =
            [&w, now](UiTestRecorder& self, PointerEvent e, const PointerEventData&) {
                if (e != PointerEvent::Down) return;
                if (now)
                    w.engine.scenes().DestroyNow(self.gameObject());
                else
                    w.engine.scenes().Destroy(self.gameObject());
            };
        w.Frame();
        w.Down(UiWorld::At(0, 0));
        w.Move(UiWorld::At(40, 0));
        w.Up(UiWorld::At(40, 0));
        EXPECT_EQ(log, (EventLog{"A:Down"}));
    }
}

// Hiding the item in the middle of a drag ends its part without a word: neither EndDrag nor Up
// arrives. A handler that must tidy up after a drag cannot rely on EndDrag when its object gets
// hidden.
TEST(EventSystemLifetime, HiddenDragReceiverGetsNoMoreDragEvents) {
    UiWorld w;
    EventLog log;
    GameObject& item = w.Box(*w.canvas, "Item", 0, 0, 100, 100);
    Record(item, log, kDrag);
    w.Frame();
    w.Down(UiWorld::At(0, 0));
    w.Move(UiWorld::At(20, 0));
    item.SetActive(false);
    w.Move(UiWorld::At(40, 0));
    w.Up(UiWorld::At(40, 0));
    EXPECT_EQ(log, (EventLog{"Item:Down", "Item:BeginDrag"}));
}

// After the reset the release is treated as one without a press, although A is still shown and
// lies under the pointer.
TEST(EventSystemLifetime, ResetForgetsThePress) {
    UiWorld w;
    EventLog log;
    Record(w.Box(*w.canvas, "A", 0, 0, 100, 100), log, kPress);
    w.Frame();
    w.Down(UiWorld::At(0, 0));
    w.engine.events().Reset();
    w.Up(UiWorld::At(0, 0));
    EXPECT_EQ(log, (EventLog{"A:Down"}));
}

}  // namespace
}  // namespace garden::test
