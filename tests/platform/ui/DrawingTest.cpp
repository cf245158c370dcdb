// The frame's draw list: order, colours, geometry; and the camera's conversions
// agreeing with where interface objects are drawn.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/Assets.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace garden::test {
namespace {

// Returns the first item that belongs to the object, or null when the object put nothing in the
// list; tests use that null to check that something is not drawn. The pointer points into the
// list, so it has to be fetched again after the next frame.
const DrawItem* ItemOf(const DrawList& list, const GameObject& o) {
    for (auto& item : list.items)
        if (item.object == &o) return &item;
    return nullptr;
}

// Names come out in list order, which is the order of drawing, back to front. Each item's object
// is dereferenced, so the objects must still exist when this is called.
std::vector<std::string> DrawnNames(const DrawList& list) {
    std::vector<std::string> out;
    for (auto& item : list.items) out.push_back(item.object->name());
    return out;
}

// Rectangles are in screen pixels with x and y at the upper left corner and y running down. The
// default tolerance, a hundredth of a pixel, absorbs float rounding in the chain of transforms.
void ExpectRectNear(Rect actual, Rect expected, float tolerance = 1e-2f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
    EXPECT_NEAR(actual.h, expected.h, tolerance);
}

// The size is in pixels, so 200 × 100 at 100 pixels per unit makes a picture of 2 × 1 world units.
Sprite MakeSprite(std::string id, Vec2 size, float ppu = 100) {
    Sprite s;
    s.id = std::move(id);
    s.size = size;
    s.pixelsPerUnit = ppu;
    return s;
}

// The renderer keeps only a pointer to the picture. Pass a named sprite that outlives the last
// frame drawn, because a temporary would also compile and leave the pointer dangling. The position
// is local, and the object starts without a parent.
GameObject& WorldSprite(UiWorld& w, const std::string& name, const Sprite& pic, int order, Vec3 at = {}) {
    GameObject& o = w.engine.scenes().active().CreateObject(name);
    o.SetLocalPosition(at);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = &pic;
    r.sortingOrder = order;
    return o;
}

// ---------------------------------------------------------------- order

TEST(DrawListTest, WorldSpritesThenCanvasesEachInTheirOrder) {
    UiWorld w;
    const Sprite pic = MakeSprite("pic", {100, 100});
    WorldSprite(w, "S1", pic, 2);
    // S2 and S3 share an order, so the tie falls back to the order of creation. S1 was made first
    // but has the higher order, so it comes after both.
    WorldSprite(w, "S2", pic, 0);
    WorldSprite(w, "S3", pic, 0);
    GameObject& a = w.Box(*w.canvas, "A", 0, 0, 100, 100);
    w.Box(a, "AChild", 0, 0, 50, 50);
    w.Box(*w.canvas, "B", 0, 0, 100, 100);
    // Two ways to be left out of the list: this object is inactive as a whole, while the next one
    // stays active and only its Image is off.
    w.Box(*w.canvas, "Hidden", 0, 0, 100, 100).SetActive(false);
    w.Box(*w.canvas, "Disabled", 0, 0, 100, 100).GetComponent<Image>()->SetEnabled(false);
    GameObject& back = w.engine.scenes().active().CreateObject("BackCanvas");
    // This canvas is made last, yet its lower order puts X before A. It still comes after S1 with
    // its order of 2: orders are compared among sprites or among canvases, not between the two
    // groups.
    back.AddComponent<Canvas>().sortingOrder = -1;
    w.Box(back, "X", 0, 0, 100, 100);
    w.Frame();
    EXPECT_EQ(DrawnNames(w.engine.lastFrame()), (std::vector<std::string>{"S2", "S3", "S1", "X", "A", "AChild", "B"}));
}

TEST(DrawListTest, ClearColourIsTheMainCamerasBackground) {
    UiWorld w;
    w.camera->GetComponent<Camera>()->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    w.Frame();
    EXPECT_EQ(w.engine.lastFrame().clear, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(w.engine.lastFrame().width, 1080);
    EXPECT_EQ(w.engine.lastFrame().height, 1920);
}

// ---------------------------------------------------------------- items

TEST(DrawListTest, ImageColourIsClampedAndPictureOrPlainColourIsKept) {
    UiWorld w;
    const Sprite pic = MakeSprite("pic", {100, 100});
    GameObject& plain = w.Box(*w.canvas, "Plain", 0, 0, 100, 100);
    // One channel for each case: 2 comes down to 1, −1 comes up to 0, 0.5 passes unchanged, and an
    // alpha of 1.5 becomes 1. Clamping happens in the draw item, so the component still holds 1.5
    // afterwards.
    plain.GetComponent<Image>()->color = {2, -1, 0.5f, 1.5f};
    GameObject& pictured = w.Box(*w.canvas, "Pictured", 0, 0, 100, 100);
    pictured.GetComponent<Image>()->sprite = &pic;
    w.Frame();
    const DrawItem* p = ItemOf(w.engine.lastFrame(), plain);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->color, (Color{1, 0, 0.5f, 1}));
    // A null sprite in the item is what marks a plain coloured rectangle.
    EXPECT_EQ(p->sprite, nullptr);
    EXPECT_EQ(plain.GetComponent<Image>()->color.a, 1.5f) << "the value set is kept";
    EXPECT_EQ(ItemOf(w.engine.lastFrame(), pictured)->sprite, &pic);
}

TEST(DrawListTest, QuadCornersFollowRotationAndScale) {
    UiWorld w;
    // The offset is from the middle of the 1080 × 1920 screen, so the centre is at (640, 960).
    // Taking off half of 200 × 100 gives the upper left corner (540, 910).
    GameObject& box = w.Box(*w.canvas, "Box", 100, 0, 200, 100);
    w.Frame();
    const DrawItem* item = ItemOf(w.engine.lastFrame(), box);
    ASSERT_NE(item, nullptr);
    ExpectRectNear(item->screenRect, {540, 910, 200, 100});
    // Top-left, top-right, bottom-right, bottom-left.
    EXPECT_NEAR(item->corners[0].x, 540, 1e-2);
    EXPECT_NEAR(item->corners[0].y, 910, 1e-2);
    EXPECT_NEAR(item->corners[2].x, 740, 1e-2);
    EXPECT_NEAR(item->corners[2].y, 1010, 1e-2);

    // Scale applies before rotation: 200 × 100 becomes 400 × 100, and the quarter turn makes it
    // 100 wide and 400 tall. Around (640, 960) that starts at (590, 760).
    box.SetLocalRotation(90);
    box.SetLocalScale({2, 1, 1});
    w.Frame();
    // The frame has rebuilt the list, so the earlier item pointer must not be used any more.
    item = ItemOf(w.engine.lastFrame(), box);
    ExpectRectNear(item->screenRect, {590, 760, 100, 400});
    // The local top-left corner (−200, 50) turns to (−50, −200) about the pivot.
    EXPECT_NEAR(item->corners[0].x, 640 - 50, 1e-2);
    EXPECT_NEAR(item->corners[0].y, 960 + 200, 1e-2);
}

TEST(DrawListTest, PreserveAspectFitsThePictureInsideTheRectangle) {
    UiWorld w;
    const Sprite wide = MakeSprite("wide", {100, 50});
    GameObject& box = w.Box(*w.canvas, "Box", 0, 0, 200, 200);
    Image& img = *box.GetComponent<Image>();
    img.sprite = &wide;
    w.Frame();
    ExpectRectNear(ItemOf(w.engine.lastFrame(), box)->screenRect, {440, 860, 200, 200});
    // The 100 × 50 picture fits a 200 × 200 box at the smaller of the factors 2 and 4, so it is
    // drawn 200 × 100. It stays centred, which moves the top from 860 to 910. Without the flag it
    // is stretched over the whole box.
    img.preserveAspect = true;
    w.Frame();
    ExpectRectNear(ItemOf(w.engine.lastFrame(), box)->screenRect, {440, 910, 200, 100});
}

TEST(DrawListTest, RawImageAndTextItems) {
    UiWorld w;
    const Sprite shot = MakeSprite("capture", {1080, 1920});
    GameObject& raw = w.Box(*w.canvas, "Raw", 0, 0, 100, 100);
    raw.AddComponent<RawImage>().texture = &shot;
    // The box comes with an Image of its own. Left on, it could add a second item for the same
    // object, and ItemOf might then return that one instead of the RawImage's.
    raw.GetComponent<Image>()->SetEnabled(false);
    GameObject& label = w.Rect(*w.canvas, "Label", 0, 0, 300, 80);
    Text& text = label.AddComponent<Text>();
    text.text = "GOOD JOB!";
    text.alignment = TextAnchor::UpperLeft;
    label.SetLocalScale({2, 2, 1});
    GameObject& empty = w.Rect(*w.canvas, "Empty", 0, 0, 300, 80);
    // A Text with no words adds no item at all, which the last check relies on.
    empty.AddComponent<Text>();
    w.Frame();
    const DrawList& list = w.engine.lastFrame();
    ASSERT_NE(ItemOf(list, raw), nullptr);
    EXPECT_EQ(ItemOf(list, raw)->sprite, &shot);
    const DrawItem* t = ItemOf(list, label);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, DrawItem::Type::Text);
    EXPECT_EQ(t->text, "GOOD JOB!");
    EXPECT_NEAR(t->fontSize, 96, 1e-3) << "48 canvas units at scale 2";
    EXPECT_EQ(t->anchor, TextAnchor::UpperLeft);
    // Scale 2 turns 300 × 80 into 600 × 160 about the centre, so the corner is at 540 − 300 and
    // 960 − 80. The rectangle and the font size have to grow together.
    ExpectRectNear(t->screenRect, {240, 880, 600, 160});
    EXPECT_EQ(ItemOf(list, empty), nullptr);
}

TEST(DrawListTest, WorldSpriteSizeIsPixelsOverPixelsPerUnit) {
    UiWorld w;
    const Sprite pic = MakeSprite("flower", {200, 100}, 100);  // 2 × 1 world units
    GameObject& s = WorldSprite(w, "Flower", pic, 0, {1, 0, 0});
    s.GetComponent<SpriteRenderer>()->color = {1, 1, 1, 0.5f};
    w.Frame();
    const DrawItem* item = ItemOf(w.engine.lastFrame(), s);
    ASSERT_NE(item, nullptr);
    // 192 pixels per world unit.
    ExpectRectNear(item->screenRect, {540 + 192 - 192, 960 - 96, 384, 192});
    EXPECT_EQ(item->color.a, 0.5f);
    // ScreenRectOf works out the rectangle separately from the draw list, and the two must agree
    // for world sprites too.
    ExpectRectNear(*ScreenRectOf(w.engine, s), item->screenRect);
}

TEST(DrawListTest, WorldSpritesUnderParentsTakeTheWholeChainsTransformAndAHiddenObjectHidesItsTree) {
    UiWorld w;
    const Sprite pic = MakeSprite("pic", {100, 100});  // 1 world unit, 192 pixels
    GameObject& parent = w.engine.scenes().active().CreateObject("Parent");
    parent.SetLocalPosition({1, 0, 0});
    parent.SetLocalScale({2, 2, 1});
    GameObject& child = WorldSprite(w, "Child", pic, 0, {0.5f, 0, 0});
    // With false, the local position is kept and read in the parent's space. Keeping the world
    // position instead would leave the child at x 0.5, not 2.
    child.SetParent(&parent, false);
    GameObject& mirrored = WorldSprite(w, "Mirrored", pic, 0, {0.5f, 0, 0});
    mirrored.SetParent(&parent, false);
    mirrored.SetLocalScale({-1, 1, 1});
    GameObject& hidden = w.engine.scenes().active().CreateObject("Hidden");
    hidden.SetParent(&parent, false);
    GameObject& under = WorldSprite(w, "UnderHidden", pic, 0);
    under.SetParent(&hidden, false);
    // UnderHidden is itself still active; it drops out because an ancestor is not.
    hidden.SetActive(false);
    w.Frame();
    const DrawList& list = w.engine.lastFrame();
    EXPECT_EQ(DrawnNames(list), (std::vector<std::string>{"Child", "Mirrored"}));
    // At world x 1 + 2 × 0.5 = 2, two units wide: centred on 540 + 2 × 192.
    const Rect expected{924 - 192, 960 - 192, 384, 384};
    ASSERT_NE(ItemOf(list, child), nullptr);
    ExpectRectNear(ItemOf(list, child)->screenRect, expected);
    const DrawItem* m = ItemOf(list, mirrored);
    ASSERT_NE(m, nullptr);
    // The negative scale must not give a rectangle of negative width: the bounds equal the
    // unmirrored child's, and only the order of the corners shows the flip.
    ExpectRectNear(m->screenRect, expected);
    EXPECT_GT(m->corners[0].x, m->corners[1].x) << "a mirrored picture's left edge is drawn on the right";
    EXPECT_FLOAT_EQ(m->corners[0].y, m->corners[1].y);
}

TEST(DrawListTest, ASpriteTurnedAWholeTurnIsDrawnWhereTheUnturnedOneIs) {
    UiWorld w;
    const Sprite pic = MakeSprite("pic", {120, 80});
    struct Case {
        Vec3 at;
        Vec3 scale;
    };
    // A whole turn goes through sine and cosine, whose float results for 360 degrees are not quite
    // 0 and 1, so corners are compared within a small tolerance. The second and third cases add a
    // mirrored x and a mirrored y, where a sign mistake would show.
    const Case cases[] = {{{1.3f, -0.7f, 0}, {1.5f, 0.75f, 1}}, {{-2, 3, 0}, {-1, 1, 1}}, {{0, 0, 0}, {1, -2, 1}}};
    for (const Case& c : cases) {
        GameObject& upright = WorldSprite(w, "Upright", pic, 0, c.at);
        upright.SetLocalScale(c.scale);
        GameObject& turned = WorldSprite(w, "Turned", pic, 0, c.at);
        turned.SetLocalScale(c.scale);
        turned.SetLocalRotation(360);
        w.Frame();
        const DrawItem* a = ItemOf(w.engine.lastFrame(), upright);
        const DrawItem* b = ItemOf(w.engine.lastFrame(), turned);
        ASSERT_TRUE(a && b);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(a->corners[i].x, b->corners[i].x, 1e-3) << "corner " << i << " at " << c.at.x;
            EXPECT_NEAR(a->corners[i].y, b->corners[i].y, 1e-3) << "corner " << i << " at " << c.at.x;
        }
        ExpectRectNear(a->screenRect, b->screenRect, 1e-3f);
        // Clearing both sprites leaves the next case with only its own pair. The references dangle
        // from here on.
        w.engine.scenes().DestroyNow(upright);
        w.engine.scenes().DestroyNow(turned);
    }
}

TEST(DrawListTest, AListRebuiltInItsOwnSpaceHoldsOnlyThisFramesItems) {
    UiWorld w;
    const Sprite pic = MakeSprite("pic", {100, 100});
    GameObject& first = WorldSprite(w, "First", pic, 0);
    WorldSprite(w, "Second", pic, 1);
    GameObject& third = WorldSprite(w, "Third", pic, 2);
    GameObject& label = w.Rect(*w.canvas, "Label", 0, 0, 300, 80);
    label.AddComponent<Text>().text = "WELL DONE";
    w.camera->GetComponent<Camera>()->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    w.Frame();
    ASSERT_EQ(DrawnNames(w.engine.lastFrame()), (std::vector<std::string>{"First", "Second", "Third", "Label"}));

    // The next frame has fewer items in another order, and no main camera.
    w.engine.scenes().DestroyNow(first);
    // Third moves from last to first, so an item reused in the same slot now belongs to another
    // object, and any field not written again would show the old value.
    third.GetComponent<SpriteRenderer>()->sortingOrder = -1;
    label.SetActive(false);
    w.camera->SetActive(false);
    w.Frame();
    const DrawList& reused = w.engine.lastFrame();
    // A list built from nothing serves as the reference. It is a separate object, so building it
    // leaves the engine's own list as the frame left it.
    const DrawList fresh = BuildDrawList(w.engine);
    EXPECT_EQ(DrawnNames(reused), (std::vector<std::string>{"Third", "Second"}));
    EXPECT_EQ(DrawnNames(reused), DrawnNames(fresh));
    EXPECT_EQ(reused.clear, fresh.clear) << "no camera: the default clear colour, not last frame's";
    EXPECT_EQ(reused.clear, DrawList{}.clear);
    // The size checks above do not stop the test when they fail, so the loop is bounded by both
    // lists.
    for (size_t i = 0; i < reused.items.size() && i < fresh.items.size(); ++i) {
        EXPECT_EQ(reused.items[i].screenRect.x, fresh.items[i].screenRect.x) << i;
        EXPECT_EQ(reused.items[i].text, fresh.items[i].text) << i;
    }
}

TEST(DrawListTest, LandscapeSwapsTheCanvasSides) {
    UiWorld w;
    w.engine.screen().SetOrientation(ScreenOrientation::LandscapeLeft);
    GameObject& box = w.Box(*w.canvas, "Box", 0, 0, 100, 100);
    GameObject& corner = w.Box(*w.canvas, "Corner", 0, 0, 100, 100);
    // Anchors and pivot together pin the box's own upper right corner to the canvas's. On a canvas
    // 1920 wide, a box of 100 then starts at x 1820 and y 0.
    corner.rect().anchorMin = corner.rect().anchorMax = {1, 1};
    corner.rect().pivot = {1, 1};
    w.Frame();
    EXPECT_EQ(w.canvas->RectSize(), (Vec2{1920, 1080}));
    ExpectRectNear(ItemOf(w.engine.lastFrame(), box)->screenRect, {910, 490, 100, 100});
    ExpectRectNear(ItemOf(w.engine.lastFrame(), corner)->screenRect, {1820, 0, 100, 100});
}

// A phone taller than 9:16 shows the whole width of the interface: the canvas
// grows in height, so what sits in its corners is on the screen.
TEST(DrawListTest, ATallScreenGetsATallerCanvasWithItsCornersOnScreen) {
    struct Case {
        int width, height;
        Vec2 canvas;
    };
    // The third case is the one that scales: 540 pixels show 1080 canvas units, half a pixel per
    // unit, so 1170 pixels of height make 2340 units. The corner button is then 50 pixels wide,
    // and the board's top is at 585 − 25 = 560.
    for (Case c : {Case{1080, 1920, {1080, 1920}}, Case{1080, 2400, {1080, 2400}}, Case{540, 1170, {1080, 2340}}}) {
        UiWorld w;
        w.engine.screen().SetSize(c.width, c.height);
        GameObject& corner = w.Box(*w.canvas, "MapButton", 0, 0, 100, 100);
        corner.rect().anchorMin = corner.rect().anchorMax = corner.rect().pivot = {0, 1};
        GameObject& middle = w.Box(*w.canvas, "Board", 0, 0, 1080, 100);
        w.Frame();
        EXPECT_EQ(w.canvas->RectSize(), c.canvas) << c.width << "x" << c.height;
        const float pixels = float(c.width) / 1080;  // screen pixels per canvas unit
        ExpectRectNear(ItemOf(w.engine.lastFrame(), corner)->screenRect, {0, 0, 100 * pixels, 100 * pixels});
        ExpectRectNear(ItemOf(w.engine.lastFrame(), middle)->screenRect,
                       {0, float(c.height) / 2 - 50 * pixels, float(c.width), 100 * pixels});
    }
}

// ---------------------------------------------------------------- camera

TEST(CameraTest, ScreenAndWorldPointsRoundTrip) {
    struct Case {
        Vec3 cameraAt;
        float size;
        float aspect;  // 0: the screen's
    };
    for (Case c : {Case{{0, 0, -10}, 5, 0}, Case{{3, -2, -10}, 7, 0}, Case{{-1, 4, -5}, 5, 16.0f / 9}}) {
        UiWorld w;
        w.camera->SetLocalPosition(c.cameraAt);
        Camera& cam = *w.camera->GetComponent<Camera>();
        cam.orthographicSize = c.size;
        // Setting 16:9 on a portrait screen stretches the view sideways, so x and y no longer
        // share one pixels-per-unit factor. The round trip must hold even so.
        if (c.aspect > 0) cam.SetAspect(c.aspect);
        for (Vec3 screen : {Vec3{0, 0, 0}, Vec3{540, 960, 10}, Vec3{1080, 1920, 0}, Vec3{123, 1700, 3}}) {
            const Vec3 world = cam.ScreenToWorldPoint(screen);
            const Vec3 back = cam.WorldToScreenPoint(world);
            EXPECT_NEAR(back.x, screen.x, 1e-2);
            EXPECT_NEAR(back.y, screen.y, 1e-2);
            // The z of a screen point is a distance in front of the camera: with the camera at −5,
            // a z of 3 lands at world z −2.
            EXPECT_NEAR(world.z, c.cameraAt.z + screen.z, 1e-4);
        }
        const Vec3 centre = cam.ScreenToWorldPoint({540, 960, 0});
        EXPECT_NEAR(centre.x, c.cameraAt.x, 1e-4);
        EXPECT_NEAR(centre.y, c.cameraAt.y, 1e-4);
        const float aspect = c.aspect > 0 ? c.aspect : 1080.0f / 1920;
        const Vec3 corner = cam.ScreenToWorldPoint({1080, 1920, 0});
        // The size is half the height of the view, and half the width is that times the aspect. In
        // the second case the corner is at x 3 + 7 × 0.5625 = 6.9375 and y −2 + 7 = 5. Camera
        // screen points run upwards, so (1080, 1920) is the upper right.
        EXPECT_NEAR(corner.x, c.cameraAt.x + c.size * aspect, 1e-4);
        EXPECT_NEAR(corner.y, c.cameraAt.y + c.size, 1e-4);
    }
}

TEST(CameraTest, AspectFollowsTheScreenUntilSet) {
    UiWorld w;
    Camera& cam = *w.camera->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(cam.aspect(), 1080.0f / 1920);
    w.engine.screen().SetOrientation(ScreenOrientation::LandscapeLeft);
    // The aspect is read from the screen at once, with no frame in between. A value that was set
    // stays in force until ResetAspect.
    EXPECT_FLOAT_EQ(cam.aspect(), 1920.0f / 1080);
    cam.SetAspect(0.5f);
    EXPECT_FLOAT_EQ(cam.aspect(), 0.5f);
    cam.ResetAspect();
    EXPECT_FLOAT_EQ(cam.aspect(), 1920.0f / 1080);
}

TEST(CameraTest, MainCameraIsTheTaggedEnabledOne) {
    UiWorld w;
    GameObject& other = w.engine.scenes().active().CreateObject("Other Camera");
    other.AddComponent<Camera>();
    Camera* tagged = w.camera->GetComponent<Camera>();
    // The untagged one comes later in the tree; the tag wins.
    EXPECT_EQ(w.engine.mainCamera(), tagged);
    // The tag is a preference, not a condition: once the tagged camera is off, an enabled one
    // without the tag takes over. With that object inactive too, the result is null, which callers
    // have to expect.
    tagged->SetEnabled(false);
    EXPECT_EQ(w.engine.mainCamera(), other.GetComponent<Camera>());
    other.SetActive(false);
    EXPECT_EQ(w.engine.mainCamera(), nullptr);
}

// Interface objects have world positions that agree with where they are drawn,
// wherever the camera is; game code moves them to camera-converted points.
TEST(CameraTest, InterfaceWorldPositionsAgreeWithTheDrawnRectangles) {
    for (Vec3 camAt : {Vec3{0, 0, -10}, Vec3{4, -3, -10}}) {
        UiWorld w;
        w.camera->SetLocalPosition(camAt);
        Camera& cam = *w.camera->GetComponent<Camera>();
        // A size other than the usual 5 changes the world length of a pixel, so interface
        // positions have to follow the camera's zoom as well as its place.
        cam.orthographicSize = 8;
        GameObject& panel = w.Rect(*w.canvas, "Panel", -200, 300, 500, 500);
        GameObject& marker = w.Box(panel, "Marker", 50, -100, 40, 40);
        w.Frame();
        const Vec3 screen = cam.WorldToScreenPoint(marker.position());
        const Rect drawn = *ScreenRectOf(w.engine, marker);
        EXPECT_NEAR(drawn.Center().x, screen.x, 1e-2);
        // Camera points count y from the bottom and drawn rectangles from the top, hence the
        // subtraction from 1920. The offsets add up through the panel: −200 + 50 = −150 and 300 −
        // 100 = 200.
        EXPECT_NEAR(drawn.Center().y, 1920 - screen.y, 1e-2);
        EXPECT_NEAR(screen.x, 540 - 150, 1e-2);
        EXPECT_NEAR(screen.y, 960 + 200, 1e-2);

        const Vec3 target = cam.ScreenToWorldPoint({700, 500, 0});
        // Only x and y come from the converted point; the different z must not shift where the
        // marker is drawn.
        marker.SetPosition({target.x, target.y, 10});
        w.Frame();
        const Rect moved = *ScreenRectOf(w.engine, marker);
        EXPECT_NEAR(moved.Center().x, 700, 1e-2);
        EXPECT_NEAR(moved.Center().y, 1920 - 500, 1e-2);
        // The raycast takes y from the bottom, like the camera, so the unflipped point (700, 500)
        // hits the marker drawn at y 1420.
        EXPECT_EQ(w.engine.events().RaycastTop({700, 500}), &marker);
    }
}

}  // namespace
}  // namespace garden::test
