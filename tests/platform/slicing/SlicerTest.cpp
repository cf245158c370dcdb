// Cutting outlines into triangles, and breaking a physical picture object into
// pieces that keep their part of the picture and fly apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../ui/UiFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Outline.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/slicing/Slicer2D.h"
#include "platform/slicing/SpriteMesh.h"
#include "platform/ui/SpriteRenderer.h"

namespace garden::test {
namespace {

bool SameTriangle(const Triangle2& t, std::vector<Vec2> expected) {
    std::vector<Vec2> got(t.begin(), t.end());
    const auto less = [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    std::sort(got.begin(), got.end(), less);
    std::sort(expected.begin(), expected.end(), less);
    return got == expected;
}

float Cross(const Triangle2& t) {
    return (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
}

TEST(OutlineTest, FourPointsSplitFromTheSecondToTheFourthPoint) {
    struct Case {
        std::vector<Vec2> outline;
        std::vector<Vec2> first, second;
    };
    const Case cases[] = {
        // Corners from the lower left: the cut runs lower right to upper left.
        {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {{-1, -1}, {1, -1}, {-1, 1}}, {{1, -1}, {1, 1}, {-1, 1}}},
        // Corners from the upper left: the cut runs lower left to upper right.
        {{{-1, 1}, {-1, -1}, {1, -1}, {1, 1}}, {{-1, 1}, {-1, -1}, {1, 1}}, {{-1, -1}, {1, -1}, {1, 1}}},
        // A diamond from its bottom point: cut through the two side points.
        {{{0, -2}, {2, 0}, {0, 2}, {-2, 0}}, {{0, -2}, {2, 0}, {-2, 0}}, {{2, 0}, {0, 2}, {-2, 0}}},
        // The same diamond clockwise from its side point: cut top to bottom.
        {{{-2, 0}, {0, 2}, {2, 0}, {0, -2}}, {{-2, 0}, {0, 2}, {0, -2}}, {{0, 2}, {2, 0}, {0, -2}}},
    };
    for (const Case& c : cases) {
        const auto triangles = Triangulate(c.outline);
        ASSERT_EQ(triangles.size(), 2u);
        EXPECT_TRUE(SameTriangle(triangles[0], c.first));
        EXPECT_TRUE(SameTriangle(triangles[1], c.second));
        for (const auto& t : triangles) EXPECT_GT(Cross(t), 0);  // counter-clockwise
    }
}

TEST(OutlineTest, LongerOutlinesCoverTheirAreaWithTriangles) {
    const std::vector<std::vector<Vec2>> outlines = {
        {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}},      // an L (area 5), counter-clockwise
        {{0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}, {0, 0}},      // the same L, clockwise
        CircleOutline({1, 1}, 2, 32),                           // the slicer's circle
        {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}},              // a notch from above (area 10)
    };
    const float areas[] = {5, 5, 32 * 0.5f * 4 * std::sin(2 * 3.14159265f / 32), 10};
    for (size_t i = 0; i < outlines.size(); ++i) {
        const auto triangles = Triangulate(outlines[i]);
        EXPECT_EQ(triangles.size(), outlines[i].size() - 2) << i;
        float area = 0;
        for (const auto& t : triangles) {
            EXPECT_GT(Cross(t), 0) << i;
            area += TriangleArea(t);
        }
        EXPECT_NEAR(area, areas[i], 1e-3) << i;
    }
}

TEST(OutlineTest, BadOutlinesAreNamed) {
    struct Case {
        std::vector<Vec2> outline;
        const char* problem;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 0}}, "fewer than three points"},
        {{{0, 0}, {1, 0}, {1, 0}, {0, 1}}, "a point repeated"},
        {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, "no area"},
        {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, "edges that cross"},  // a bow tie
        {{{0, 0}, {NAN, 0}, {1, 1}}, "a point that is not a number"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutlineProblem(c.outline).value_or("none"), c.problem);
        EXPECT_TRUE(Triangulate(c.outline).empty()) << c.problem;
    }
    EXPECT_FALSE(OutlineProblem({{0, 0}, {1, 0}, {0, 1}}));
}

TEST(OutlineTest, ConvexOutlinesEitherWay) {
    EXPECT_TRUE(IsConvex(CircleOutline({0, 0}, 1, 32)));
    EXPECT_TRUE(IsConvex({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));                      // clockwise
    EXPECT_TRUE(IsConvex({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}));              // a flat corner
    EXPECT_FALSE(IsConvex({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}));     // an L
}

// A picture object of 2 × 1 units (200 × 100 px at 100 px per unit) at (3, 4)
// with a box collider and a moving body.
struct Melon {
    GameObject* object;
    const Sprite* sprite;
};

Melon MakeMelon(UiWorld& w, bool withBody = true) {
    Sprite s;
    s.id = "test/melon";
    s.size = {200, 100};
    const Sprite& sprite = w.engine.assets().AddSprite(s);
    GameObject& o = w.engine.scenes().active().CreateObject("Melon");
    o.SetTag("Fruits");
    o.SetLocalPosition({3, 4, 1});
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = &sprite;
    r.sortingOrder = 5;
    r.color = {1, 0.5f, 1, 1};
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = {2, 1};
    box.density = 2;
    box.friction = 0.1f;
    if (withBody) {
        auto& b = o.AddComponent<Rigidbody2D>();
        b.gravityScale = 0;
        b.SetVelocity({1, 2});
    }
    return {&o, &sprite};
}

TEST(SlicerTest, PiecesKeepTheirPartOfThePictureAndTheBody) {
    UiWorld w;
    Melon m = MakeMelon(w);
    w.engine.Frame(0.02f);
    const Vec3 at = m.object->position();  // moved on by the body
    const std::vector<Vec2> corners{{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}};
    const auto pieces = Shatter(*m.object, corners, {60, true});
    ASSERT_EQ(pieces.size(), 2u);

    // Texture coordinates, v running down the picture.
    const auto* first = pieces[0]->GetComponent<SpriteMesh>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sprite, m.sprite);
    EXPECT_EQ(first->sortingOrder, 5);
    EXPECT_EQ(first->color, (Color{1, 0.5f, 1, 1}));
    const std::vector<Vec2> firstPoints{{-1, -0.5f}, {1, -0.5f}, {-1, 0.5f}};
    const std::vector<Vec2> firstUvs{{0, 1}, {1, 1}, {0, 0}};
    EXPECT_EQ(first->points, firstPoints);
    EXPECT_EQ(first->uvs, firstUvs);
    const std::vector<Vec2> secondUvs{{1, 1}, {1, 0}, {0, 0}};
    EXPECT_EQ(pieces[1]->GetComponent<SpriteMesh>()->uvs, secondUvs);

    for (GameObject* p : pieces) {
        EXPECT_EQ(p->tag(), "Untagged");
        EXPECT_EQ(p->position(), at);
        const auto* collider = p->GetComponent<PolygonCollider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->points, p->GetComponent<SpriteMesh>()->points);
        EXPECT_EQ(collider->density, 2);
        EXPECT_FLOAT_EQ(collider->friction, 0.1f);
        const auto* body = p->GetComponent<Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->gravityScale, 0);
        EXPECT_EQ(body->GetVelocity(), (Vec2{1, 2}));
    }
    EXPECT_TRUE(m.object->destroyed());
    w.engine.Frame(0.02f);

    // Pushed apart: the lower-left piece goes down and left of the shared
    // motion, the upper-right piece up and right.
    const Vec2 v0 = pieces[0]->GetComponent<Rigidbody2D>()->GetVelocity();
    const Vec2 v1 = pieces[1]->GetComponent<Rigidbody2D>()->GetVelocity();
    EXPECT_LT(v0.x, 1);
    EXPECT_LT(v0.y, 2);
    EXPECT_GT(v1.x, 1);
    EXPECT_GT(v1.y, 2);
    // Force 60 for one step of 0.02 s on a piece of mass 2 (half of 2 × 1 at density 2).
    const float dv = std::hypot(v1.x - 1, v1.y - 2);
    EXPECT_NEAR(dv, 60 * 0.02f / 2, 1e-3);
    EXPECT_EQ(w.engine.physics().bodies().size(), 2u);
}

TEST(SlicerTest, PiecesAreDrawnAsTexturedTriangles) {
    UiWorld w;
    Melon m = MakeMelon(w);
    Shatter(*m.object, {{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}}, {0, true});
    w.engine.Frame(0.0f);
    std::vector<const DrawItem*> meshes;
    for (const DrawItem& item : w.engine.lastFrame().items) {
        EXPECT_NE(item.sprite == m.sprite && item.type == DrawItem::Type::Quad, true) << "the whole melon is gone";
        if (item.type == DrawItem::Type::Mesh) meshes.push_back(&item);
    }
    ASSERT_EQ(meshes.size(), 2u);
    // Camera at the origin, 10 units over 1920 px: (3, 4) is at (540 + 576, 960 − 768).
    const float ppu = 192;
    const DrawVertex& corner = meshes[0]->vertices[0];
    EXPECT_NEAR(corner.position.x, 540 + (3 - 1) * ppu, 0.01);
    EXPECT_NEAR(corner.position.y, 960 - (4 - 0.5f) * ppu, 0.01);
    EXPECT_EQ(corner.uv, (Vec2{0, 1}));
    EXPECT_EQ(meshes[0]->sprite, m.sprite);
    EXPECT_EQ(meshes[0]->vertices.size(), 3u);
}

TEST(SlicerTest, WhatCannotBeSlicedStaysWhole) {
    UiWorld w;
    Melon bodiless = MakeMelon(w, false);
    w.engine.log().TakeLines();
    EXPECT_TRUE(Shatter(*bodiless.object, {{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}}, {60, true}).empty());
    EXPECT_FALSE(bodiless.object->destroyed());
    auto lines = w.engine.log().TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Slicer: \"Melon\" has no Rigidbody2D and stays whole");

    Melon m = MakeMelon(w);
    EXPECT_TRUE(Shatter(*m.object, {{-1, -0.5f}, {1, -0.5f}, {0, 0.5f}}, {60, true}).empty());
    EXPECT_TRUE(Shatter(*m.object, {{-1, -0.5f}, {1, 0.5f}, {1, -0.5f}, {-1, 0.5f}}, {60, true}).empty());
    lines = w.engine.log().TakeLines();
    ASSERT_EQ(lines.size(), 1u);  // three points: silently whole; a bow tie: named
    EXPECT_EQ(lines[0], "Slicer: the outline of \"Melon\" cannot be cut (edges that cross)");
    w.engine.Frame(0.02f);
    EXPECT_FALSE(m.object->destroyed());

    // A piece of an earlier slice is a triangle: never broken again.
    const auto pieces = Shatter(*m.object, CircleOutline({0, 0}, 0.5f, 32), {10, true});
    ASSERT_EQ(pieces.size(), 32u) << "a circle breaks into even wedges";
    for (GameObject* p : pieces) {  // each wedge meets the others at the middle
        EXPECT_NEAR(p->GetComponent<PolygonCollider2D>()->points[0].x, 0, 1e-5);
        EXPECT_NEAR(p->GetComponent<PolygonCollider2D>()->points[0].y, 0, 1e-5);
    }
    const auto& triangle = pieces[0]->GetComponent<PolygonCollider2D>()->points;
    EXPECT_TRUE(Shatter(*pieces[0], triangle, {10, true}).empty());
    w.engine.Frame(0.02f);
    EXPECT_FALSE(pieces[0]->destroyed());
}

}  // namespace
}  // namespace garden::test
