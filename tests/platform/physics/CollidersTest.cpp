// Point tests of the 2D colliders under their objects' transforms, the
// topmost-collider rule, and 3D ray tests against boxes.
#include <gtest/gtest.h>

#include <cmath>

#include "../ui/UiFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Raycast.h"
#include "platform/ui/SpriteRenderer.h"

namespace garden::test {
namespace {

// The object is made without a parent, so its local values are its world values until a test calls
// SetParent.
GameObject& WorldObject(UiWorld& w, const std::string& name, Vec3 at = {}, float rotation = 0, Vec3 scale = {1, 1, 1}) {
    GameObject& o = w.engine.scenes().active().CreateObject(name);
    o.SetLocalPosition(at);
    o.SetLocalRotation(rotation);
    o.SetLocalScale(scale);
    return o;
}

// Turns counter-clockwise for positive degrees: {1, 0} by 90 gives {0, 1} up to float error, so
// the points built with it stay clear of the edges.
Vec2 Rotated(Vec2 v, float degrees) {
    const float r = degrees * 3.14159265f / 180;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

struct PointCase {
    Vec2 point;
    bool inside;
};

TEST(Collider2DTest, RotatedScaledBoxWithOffset) {
    UiWorld w;
    GameObject& o = WorldObject(w, "Box", {2, 1, 0}, 45, {2, 1, 1});
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = {1, 1};  // world: 2 along the turned x axis, 1 along the turned y axis
    const Vec2 c{2, 1};
    // Points are laid out in the box's turned frame, where its half sizes are 1 and 0.5, so 0.95
    // and 1.05 straddle one edge and 0.45 and 0.55 the other. The unturned step {0.9, 0} becomes
    // about (0.64, -0.64) in that frame, and 0.64 is beyond 0.5.
    const PointCase cases[] = {
        {c, true},
        {c + Rotated({0.95f, 0}, 45), true},
        {c + Rotated({1.05f, 0}, 45), false},
        {c + Rotated({0, 0.45f}, 45), true},
        {c + Rotated({0, 0.55f}, 45), false},
        {c + Vec2{0.9f, 0}, false},  // inside the unturned box, outside the turned one
        {c + Rotated({-0.9f, -0.4f}, 45), true},
    };
    for (const PointCase& p : cases) EXPECT_EQ(box.OverlapPoint(p.point), p.inside) << p.point.x << ", " << p.point.y;

    box.offset = {1, 0};  // local units: 2 world units along the turned x axis
    // The box now spans 1 to 3 along the turned x axis (2 plus or minus 1), so a point at -0.9
    // that would have been inside drops out and 2.9 comes in.
    EXPECT_FALSE(box.OverlapPoint(c + Rotated({-0.9f, 0}, 45)));
    EXPECT_TRUE(box.OverlapPoint(c + Rotated({2.9f, 0}, 45)));
    // Index 0 is pinned to the corner with the lowest local x and y, here about (3.06, 1.35) in
    // the world.
    const auto corners = box.WorldCorners();
    const Vec2 expected = c + Rotated({1, -0.5f}, 45);  // local (−0.5 + 1, −0.5), scaled
    EXPECT_NEAR(corners[0].x, expected.x, 1e-4);
    EXPECT_NEAR(corners[0].y, expected.y, 1e-4);
}

TEST(Collider2DTest, CircleUnderParentScaleAndRotation) {
    UiWorld w;
    GameObject& parent = WorldObject(w, "Parent", {0, 0, 0}, 90, {3, 1, 1});
    GameObject& o = WorldObject(w, "Ball");
    // With false the ball keeps its local values and so takes on the parent's turn and scale,
    // which the numbers below depend on.
    o.SetParent(&parent, false);
    auto& circle = o.AddComponent<CircleCollider2D>();
    circle.radius = 0.5f;
    circle.offset = {1, 0};  // 3 world units along the parent's turned x axis: (0, 3)
    EXPECT_NEAR(circle.WorldCenter().x, 0, 1e-4);
    EXPECT_NEAR(circle.WorldCenter().y, 3, 1e-4);
    // The larger scale, 3, sets the radius in all directions: 0.5 * 3 = 1.5. World x runs along
    // the parent's y axis, whose scale is 1, so the hit at (1.4, 3) below shows that the shape
    // stays a circle and is not squeezed to a half width of 0.5.
    EXPECT_NEAR(circle.WorldRadius(), 1.5f, 1e-4);
    const PointCase cases[] = {{{0, 3}, true}, {{1.4f, 3}, true}, {{1.6f, 3}, false}, {{0, 4.45f}, true}, {{0, 0}, false}};
    for (const PointCase& p : cases) EXPECT_EQ(circle.OverlapPoint(p.point), p.inside) << p.point.x << ", " << p.point.y;
}

TEST(Collider2DTest, ConcavePolygonExcludesItsNotch) {
    UiWorld w;
    GameObject& o = WorldObject(w, "Shape", {10, 0, 0}, 0, {2, 2, 1});
    auto& poly = o.AddComponent<PolygonCollider2D>();
    // A "U": the notch is x in (1, 2), y in (1, 3) before the scale of 2.
    poly.points = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    const PointCase cases[] = {
        {{10 + 1, 1}, true},    // local (0.5, 0.5)
        {{10 + 3, 4}, false},   // local (1.5, 2): the notch
        {{10 + 1, 4}, true},    // local (0.5, 2): the left arm
        {{10 + 5, 4}, true},    // local (2.5, 2): the right arm
        {{10 + 7, 1}, false},   // local (3.5, 0.5)
        {{10 - 1, 1}, false},
    };
    for (const PointCase& p : cases) EXPECT_EQ(poly.OverlapPoint(p.point), p.inside) << p.point.x << ", " << p.point.y;
    // The point (11, 1) is inside the full shape, as the first case shows, so only the loss of
    // points can change the answer.
    poly.points.resize(2);
    EXPECT_FALSE(poly.OverlapPoint({11, 1})) << "fewer than three points enclose nothing";
}

TEST(Physics2DTest, OverlapPointPicksTheTopmostCollider) {
    UiWorld w;
    GameObject& back = WorldObject(w, "Back");
    back.AddComponent<BoxCollider2D>().size = {4, 4};
    GameObject& front = WorldObject(w, "Front");
    front.AddComponent<BoxCollider2D>().size = {2, 2};
    Physics2D& physics = w.engine.physics();
    EXPECT_EQ(&physics.OverlapPoint({0, 0})->gameObject(), &front) << "equal order: later in the tree";
    // The boxes are centred and reach 2 and 1 units out, so x = 1.5 lies in the back one alone and
    // x = 3 in neither.
    EXPECT_EQ(&physics.OverlapPoint({1.5f, 0})->gameObject(), &back);
    EXPECT_EQ(physics.OverlapPoint({3, 0}), nullptr);

    // A sorting order on a parent counts for the collider under it.
    GameObject& holder = WorldObject(w, "Holder");
    holder.AddComponent<SpriteRenderer>().sortingOrder = 5;
    // The holder sits at the origin with no turn and unit scale, so the box still covers (0, 0)
    // after the move.
    back.SetParent(&holder);
    EXPECT_EQ(&physics.OverlapPoint({0, 0})->gameObject(), &back);
}

TEST(Physics2DTest, OnlyEnabledCollidersOnShownObjectsTakePointTests) {
    UiWorld w;
    GameObject& o = WorldObject(w, "Thing");
    auto& box = o.AddComponent<BoxCollider2D>();
    Physics2D& physics = w.engine.physics();
    // This hit is the baseline: without it the null results below could come from a box that was
    // never found.
    ASSERT_EQ(physics.OverlapPoint({0, 0}), &box);
    box.SetEnabled(false);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
    box.SetEnabled(true);
    o.SetActive(false);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
    o.SetActive(true);
    EXPECT_EQ(physics.OverlapPoint({0, 0}), &box);
    // Switching off and on again must leave the collider registered exactly once.
    EXPECT_EQ(physics.colliders().size(), 1u);
    // The object goes at once, and its box with it, so neither o nor box may be used after this
    // call.
    w.engine.scenes().DestroyNow(o);
    EXPECT_TRUE(physics.colliders().empty());
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
}

// ---------------------------------------------------------------- 3D rays

TEST(RaycastTest, NearestBoxOnTheRayNotOnTheIgnoredLayer) {
    UiWorld w;
    GameObject& near = WorldObject(w, "Near", {0, 0, 0});
    near.AddComponent<BoxCollider>();
    GameObject& far = WorldObject(w, "Far", {0, 0, 5});
    // At 3 units wide this box reaches x = 1.5, so the ray at x = 1 passes beside the near box and
    // still meets this one.
    far.AddComponent<BoxCollider>().size = {3, 3, 1};
    const Vec3 origin{0, 0, -10}, forward{0, 0, 1};
    EXPECT_EQ(RaycastBoxes(w.engine, origin, forward, 500), &near);
    EXPECT_EQ(RaycastBoxes(w.engine, origin, forward * 3, 500), &near) << "direction length does not matter";
    EXPECT_EQ(RaycastBoxes(w.engine, {1, 0, -10}, forward, 500), &far);
    // Distance counts to the face where the ray enters: from z -10 to -0.5 is 9.5, which the
    // limits 9 and 9.6 bracket.
    EXPECT_EQ(RaycastBoxes(w.engine, origin, forward, 9), nullptr) << "the near face is 9.5 away";
    EXPECT_EQ(RaycastBoxes(w.engine, origin, forward, 9.6f), &near);
    EXPECT_EQ(RaycastBoxes(w.engine, origin, {0, 0, -1}, 500), nullptr) << "behind the origin";

    // Layer 2 is skipped when no layer is passed. Passing 5 replaces that choice, so the near box
    // can be hit again.
    near.SetLayer(2);
    EXPECT_EQ(RaycastBoxes(w.engine, origin, forward, 500), &far);
    EXPECT_EQ(RaycastBoxes(w.engine, origin, forward, 500, 5), &near);
    // The layer is put back first so that the next miss is due to the inactive object alone.
    near.SetLayer(0);
    near.SetActive(false);
    EXPECT_EQ(RaycastBoxes(w.engine, origin, forward, 500), &far);
    far.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(RaycastBoxes(w.engine, origin, forward, 500), nullptr);
}

TEST(RaycastTest, BoxFollowsRotationScaleAndCentre) {
    UiWorld w;
    GameObject& o = WorldObject(w, "Slab", {2, 0, 0}, 90, {4, 1, 2});
    auto& box = o.AddComponent<BoxCollider>();
    box.center = {0, 0, 1};  // z scale 2: the box spans world z 1.. 3
    // Turned by 90°: 4 units tall along y, 1 wide along x.
    EXPECT_EQ(RaycastBoxes(w.engine, {2, 1.9f, -10}, {0, 0, 1}, 500), &o);
    // The turned slab covers x 1.5 to 2.5, so 2.6 misses. Unturned it would cover 0 to 4 and be
    // hit.
    EXPECT_EQ(RaycastBoxes(w.engine, {2.6f, 0, -10}, {0, 0, 1}, 500), nullptr);
    // The direction has length 1, so the result reads as a distance: from z -10 to the face at z 1
    // is 11.
    const auto t = box.IntersectRay({2, 0, -10}, {0, 0, 1});
    ASSERT_TRUE(t.has_value());
    EXPECT_NEAR(*t, 11, 1e-4);
}

TEST(RaycastTest, RayFromTheCameraThroughThePointerHitsTheBoxUnderIt) {
    UiWorld w;
    GameObject& o = WorldObject(w, "PlayButton", {1, 2, 0});
    o.AddComponent<BoxCollider>();
    Camera& cam = *w.camera->GetComponent<Camera>();
    // Going from world to screen and back to a ray keeps the test free of any fixed screen size or
    // camera zoom.
    const Vec3 screen = cam.WorldToScreenPoint({1, 2, 0});
    const Ray ray = cam.ScreenPointToRay(screen);
    EXPECT_NEAR(ray.origin.z, -10, 1e-4);
    EXPECT_EQ(RaycastBoxes(w.engine, ray.origin, ray.direction, 500), &o);
    const Ray miss = cam.ScreenPointToRay({screen.x + 200, screen.y, 0});
    EXPECT_EQ(RaycastBoxes(w.engine, miss.origin, miss.direction, 500), nullptr);
}

}  // namespace
}  // namespace garden::test
